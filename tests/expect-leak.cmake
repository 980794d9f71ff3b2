# Runs PROGRAM and passes only when LeakSanitizer reports a leak whose
# stack names EXPECT (the planted leak's function).
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
if(code EQUAL 0)
    message(FATAL_ERROR "the planted leak went unreported (exit code 0)")
endif()
string(FIND "${err}" "ERROR: LeakSanitizer: detected memory leaks" reported)
string(FIND "${err}" "${EXPECT}" named)
if(reported EQUAL -1 OR named EQUAL -1)
    message("${err}")
    message(FATAL_ERROR "no leak report naming ${EXPECT}")
endif()
message("reported: the planted leak in ${EXPECT}")
