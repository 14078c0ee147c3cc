# Runs a table generator (GENERATE, a list: the command and its arguments) and fails unless
# what it wrote (GENERATED) equals the committed table (COMMITTED) byte for byte.
execute_process(COMMAND ${GENERATE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${GENERATED} ${COMMITTED}
                RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${COMMITTED} no longer matches its generator; run it again and commit")
endif()
message(STATUS "${COMMITTED} matches its generator")
