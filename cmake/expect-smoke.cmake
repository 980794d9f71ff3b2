# Runs "PROGRAM --smoke" and passes only when it exits with CODE and its
# standard error has a line beginning with EXPECT (the whole line when
# WHOLE_LINE is set).
execute_process(COMMAND ${PROGRAM} --smoke RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
message("${err}")
if(NOT code EQUAL ${CODE})
    message(FATAL_ERROR "expected exit code ${CODE}, got ${code}")
endif()
set(ending "")
if(WHOLE_LINE)
    set(ending "\n")
endif()
string(FIND "\n${err}" "\n${EXPECT}${ending}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "no line beginning \"${EXPECT}\"")
endif()
