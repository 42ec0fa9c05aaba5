# Runs as `cmake -P` from CTest: runs PAPERROUTE with the arguments ARGS (a ;-list) and
# checks its exit status is STATUS and, when given, that its standard error has exactly
# LINES lines.
execute_process(COMMAND ${PAPERROUTE} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "'${ARGS}' exited with ${status}, not ${STATUS}\n${out}\n${err}")
endif()
if(DEFINED LINES)
  string(REGEX MATCHALL "\n" ends "${err}")
  list(LENGTH ends count)
  if(NOT count EQUAL LINES)
    message(FATAL_ERROR "'${ARGS}' wrote ${count} lines to stderr, not ${LINES}:\n${err}")
  endif()
endif()
