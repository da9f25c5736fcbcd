# Runs ruvpyhost and checks its exit status and what it wrote.
#   HOST      the program
#   ARGS      its arguments (a ;-list)
#   STATUS    the expected exit status
#   EXPECT    a ;-list of regular expressions the combined output must match
#   REJECT    a regular expression the output must not match (optional)
execute_process(COMMAND ${HOST} ${ARGS}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT "${status}" STREQUAL "${STATUS}")
    message(FATAL_ERROR "exit status ${status}, expected ${STATUS}:\n${all}")
endif()
foreach(pattern IN LISTS EXPECT)
    if(NOT all MATCHES "${pattern}")
        message(FATAL_ERROR "output does not match '${pattern}':\n${all}")
    endif()
endforeach()
if(DEFINED REJECT AND all MATCHES "${REJECT}")
    message(FATAL_ERROR "output matches '${REJECT}':\n${all}")
endif()
