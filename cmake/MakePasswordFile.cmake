# Writes the installation's password file with the program's own scrambling
# code, only when the program folder does not have one yet.
if(NOT EXISTS "${OUT}")
    execute_process(COMMAND "${TOOL}" "${OUT}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "cannot write ${OUT}")
    endif()
endif()
