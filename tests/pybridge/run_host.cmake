# Runs ruvpyhost and checks its exit status and what it wrote.
#   HOST      the program
#   ARGS      its arguments (a ;-list)
#   STATUS    the expected exit status
#   EXPECT    a ;-list of regular expressions the combined output must match
#   REJECT    a regular expression the output must not match (optional)
#   STDOUT    a ;-list of regular expressions standard output alone must match
#             (optional); standard output must then hold JSON lines only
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
if(DEFINED STDOUT)
    foreach(pattern IN LISTS STDOUT)
        if(NOT out MATCHES "${pattern}")
            message(FATAL_ERROR "standard output does not match '${pattern}':\n${out}")
        endif()
    endforeach()
    string(REGEX REPLACE "\n$" "" lines "${out}")
    string(REPLACE "\n" ";" lines "${lines}")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^{.*}$")
            message(FATAL_ERROR "standard output holds a line that is no JSON object: '${line}'\n${out}")
        endif()
    endforeach()
endif()
