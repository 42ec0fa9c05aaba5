# A run ended by SIGTERM, SIGINT or SIGHUP stops after saving, prints no state hash (it did
# not finish) and exits with 128 + the signal's number; the progress it made is in the save.
#   cmake -DPAPERROUTE=<executable> -DWORK=<scratch directory> -P Signals.cmake
foreach(pair "TERM;143" "INT;130" "HUP;129")
  list(GET pair 0 signal)
  list(GET pair 1 expected)
  set(data "${WORK}/${signal}")
  file(REMOVE_RECURSE "${data}")
  execute_process(COMMAND timeout --preserve-status -s ${signal} 10 "${PAPERROUTE}" --headless --autoplay --seed 2
                          --levels 1000 --state-hash --data-dir "${data}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL expected)
    message(FATAL_ERROR "SIG${signal}: exit status ${status}, expected ${expected}:\n${output}\n${errors}")
  endif()
  if(output MATCHES "state-hash")
    message(FATAL_ERROR "SIG${signal}: an interrupted run printed a state hash:\n${output}")
  endif()
  execute_process(COMMAND "${PAPERROUTE}" progress --data-dir "${data}" RESULT_VARIABLE status OUTPUT_VARIABLE record)
  if(NOT status EQUAL 0 OR NOT record MATCHES "\"PassedLevels\":[1-9]")
    message(FATAL_ERROR "SIG${signal}: the levels won before the signal were not saved: ${record}")
  endif()
endforeach()
