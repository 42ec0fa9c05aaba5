# Runs as `cmake -P` from CTest. STEP names what to check against the staging prefix STAGE:
#   install  cmake --install of the build folder BUILD into STAGE
#   game     the staged game plays a level from outside the source tree with a fresh data
#            folder DATA and keeps the progress record
#   example  the example project builds against the staged engine package in EXAMPLE_BUILD
#            (with the compiler CXX and the flags FLAGS of this build) and runs a few frames
#   targets  the guide GUIDE names every exported target; the manual page, completion,
#            metainfo and icon are installed
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
    WORKING_DIRECTORY ${WORKDIR})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "'${ARGN}' exited with ${status}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# The staged runs start in the system's temporary folder: nothing may come from the
# source tree or the build folder by accident.
set(WORKDIR $ENV{TMPDIR})
if(NOT WORKDIR)
  set(WORKDIR /tmp)
endif()

if(STEP STREQUAL "install")
  file(REMOVE_RECURSE ${STAGE})
  run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${STAGE})
elseif(STEP STREQUAL "game")
  file(REMOVE_RECURSE ${DATA})
  run(${STAGE}/games/paperroute --headless --autoplay --levels 1 --seed 1 --data-dir ${DATA})
  run(${STAGE}/games/paperroute progress --data-dir ${DATA})
  if(NOT out MATCHES "\"PassedLevels\":1")
    message(FATAL_ERROR "the staged game kept no passed level: ${out}")
  endif()
elseif(STEP STREQUAL "example")
  file(REMOVE_RECURSE ${EXAMPLE_BUILD})
  run(${CMAKE_COMMAND} -S ${SOURCE}/examples/spinning-cube -B ${EXAMPLE_BUILD} -DCMAKE_PREFIX_PATH=${STAGE}
      -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
  run(${CMAKE_COMMAND} --build ${EXAMPLE_BUILD})
  run(${EXAMPLE_BUILD}/spinning_cube 5 --offscreen)
elseif(STEP STREQUAL "targets")
  # Every target the package exports is named in the guide (GUIDE), and the files the
  # package adds for users are where a Debian system looks for them.
  file(GLOB_RECURSE exports ${STAGE}/*/PaperRouteEngineTargets.cmake)
  if(NOT exports)
    message(FATAL_ERROR "no PaperRouteEngineTargets.cmake under ${STAGE}")
  endif()
  list(GET exports 0 exports)
  file(STRINGS ${exports} declared REGEX "^add_library\\(Engine::")
  file(READ ${GUIDE} guide)
  foreach(line IN LISTS declared)
    string(REGEX REPLACE "^add_library\\((Engine::[A-Za-z0-9_]+).*" "\\1" target "${line}")
    string(FIND "${guide}" "`${target}`" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${GUIDE} does not list the exported target ${target}")
    endif()
  endforeach()
  foreach(file share/man/man6/paperroute.6.gz share/bash-completion/completions/paperroute
          share/metainfo/org.paperroute.PaperRoute.metainfo.xml share/icons/hicolor/scalable/apps/paperroute.svg)
    if(NOT EXISTS ${STAGE}/${file})
      message(FATAL_ERROR "the staged game has no ${file}")
    endif()
  endforeach()
  run(bash -n ${STAGE}/share/bash-completion/completions/paperroute)
else()
  message(FATAL_ERROR "unknown STEP '${STEP}'")
endif()
