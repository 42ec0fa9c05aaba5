# balance with two skills that print alike plays each in its own folder and counts each
# once; a report that cannot be written is an error, not "written".
#   cmake -DPAPERROUTE=<executable> -DWORK=<scratch directory> -P BalanceFaults.cmake
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${PAPERROUTE}" balance --skill 0.5,0.5 --seeds 1-1 --levels 1 --jobs 2 --out "${WORK}/twins"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "balance exited with ${status}:\n${output}\n${errors}")
endif()
file(READ "${WORK}/twins/balance.json" json)
string(JSON first GET "${json}" skills 0 runs)
string(JSON second GET "${json}" skills 1 runs)
if(NOT first EQUAL 1 OR NOT second EQUAL 1)
  message(FATAL_ERROR "each skill played one run, the report counts ${first} and ${second}:\n${json}")
endif()
file(GLOB folders LIST_DIRECTORIES true "${WORK}/twins/runs/*")
list(LENGTH folders count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "two runs, ${count} folders: ${folders}")
endif()

file(MAKE_DIRECTORY "${WORK}/blocked/balance.json")
execute_process(COMMAND "${PAPERROUTE}" balance --seeds 1-1 --levels 1 --out "${WORK}/blocked"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 1 OR output MATCHES "written" OR NOT errors MATCHES "Cannot write '[^']*balance.json': it is a directory")
  message(FATAL_ERROR "a balance.json that is a directory: exit ${status}\n${output}\n${errors}")
endif()
