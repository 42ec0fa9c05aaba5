# Replays compared by their end-state hash.
#   cmake -DPAPERROUTE=<executable> -DWORK=<scratch directory> -DMODE=roundtrip -P Replay.cmake
#     an autoplayed level is recorded headless, then replayed: both print the same hash.
#   cmake -DPAPERROUTE=<executable> -DWORK=<scratch directory> -DMODE=committed
#         -DRECORDING=<file> -DEXPECTED=<hash file> -P Replay.cmake
#     a recording kept in the repository replays to the hash kept beside it.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run_game out)
  execute_process(COMMAND "${PAPERROUTE}" ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "paperroute ${ARGN} exited with ${status}:\n${errors}")
  endif()
  string(REGEX MATCH "state-hash [0-9a-f]+" hash "${output}")
  if(hash STREQUAL "")
    message(FATAL_ERROR "paperroute ${ARGN} printed no state-hash line:\n${output}")
  endif()
  set(${out} "${hash}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "roundtrip")
  run_game(recorded --headless --autoplay --levels 1 --seed 4 --data-dir "${WORK}/recorded"
           --record "${WORK}/run.txt" --state-hash)
  # A fresh data directory of its own, and no seed: the recording brings both.
  run_game(replayed --headless --input "${WORK}/run.txt" --levels 1 --state-hash)
  if(NOT recorded STREQUAL replayed)
    message(FATAL_ERROR "the recorded run ended with '${recorded}', its replay with '${replayed}'")
  endif()
  file(STRINGS "${WORK}/run.txt" taps REGEX "pointer-down")
  list(LENGTH taps count)
  if(count LESS 3)
    message(FATAL_ERROR "the recording holds ${count} taps; the built-in player taps far more in a level")
  endif()
  message(STATUS "recorded and replayed alike: ${recorded}, ${count} taps")
elseif(MODE STREQUAL "committed")
  file(READ "${EXPECTED}" expected)
  string(STRIP "${expected}" expected)
  run_game(replayed --headless --input "${RECORDING}" --state-hash)
  if(NOT replayed STREQUAL expected)
    message(FATAL_ERROR "the kept recording replays to '${replayed}', not '${expected}'. After a change meant "
                        "to alter play, record it again with scripts/rerecord and commit both files.")
  endif()
  message(STATUS "the kept recording replays to ${expected}")
else()
  message(FATAL_ERROR "MODE must be roundtrip or committed")
endif()
