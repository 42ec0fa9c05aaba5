# Three levels played by the built-in player, checked as a player would find them afterwards:
# the record counts three wins and some money, and the analytics log holds a start and a
# won finish for each of levels 1, 2 and 3, in that order.
#   cmake -DPAPERROUTE=<executable> -DDATA=<fresh directory> -P ThreeLevels.cmake
file(REMOVE_RECURSE "${DATA}")
execute_process(COMMAND "${PAPERROUTE}" --headless --autoplay --levels 3 --seed 1 --data-dir "${DATA}"
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the game exited with ${status}: ${errors}")
endif()
if(NOT errors STREQUAL "")
  message(FATAL_ERROR "the game wrote errors:\n${errors}")
endif()

execute_process(COMMAND "${PAPERROUTE}" progress --data-dir "${DATA}" RESULT_VARIABLE status OUTPUT_VARIABLE record)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "progress exited with ${status}")
endif()
string(JSON passed GET "${record}" PassedLevels)
string(JSON money GET "${record}" Money)
if(NOT passed EQUAL 3)
  message(FATAL_ERROR "PassedLevels is ${passed}, not 3: ${record}")
endif()
if(NOT money GREATER 0)
  message(FATAL_ERROR "no money was earned: ${record}")
endif()

# Leaving the game in the fourth level reports that level's finish as a leave; only the
# events of the levels played count here.
file(STRINGS "${DATA}/analytics.jsonl" lines)
set(seen "")
foreach(line IN LISTS lines)
  string(JSON event GET "${line}" event)
  string(JSON level GET "${line}" params level_number)
  if(event STREQUAL "level_start")
    list(APPEND seen "start ${level}")
  elseif(event STREQUAL "level_finish")
    string(JSON result GET "${line}" params result)
    list(APPEND seen "${result} ${level}")
  endif()
endforeach()
list(SUBLIST seen 0 6 played)
set(expected "start 1;win 1;start 2;win 2;start 3;win 3")
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "analytics events were '${seen}', expected '${expected}' first")
endif()
message(STATUS "three levels won, ${money} money")
