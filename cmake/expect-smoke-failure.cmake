# Runs "PROGRAM --smoke" and passes only when it exits with 1 and its standard
# error has a line beginning with EXPECT.
execute_process(COMMAND ${PROGRAM} --smoke RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
message("${err}")
if(NOT code EQUAL 1)
    message(FATAL_ERROR "expected exit code 1, got ${code}")
endif()
string(FIND "${err}" "\n${EXPECT}" at)
string(FIND "${err}" "${EXPECT}" first)
if(at EQUAL -1 AND NOT first EQUAL 0)
    message(FATAL_ERROR "no line beginning \"${EXPECT}\"")
endif()
