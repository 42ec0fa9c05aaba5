# Run by CPack after it made the packages (CPACK_POST_BUILD_SCRIPTS). CMake 3.25 writes the
# debug package's md5sums with the build folder's absolute paths, which dpkg and lintian
# reject and which would publish a path of the build machine; and Debian's debug packages
# point their documentation folder at the package they belong to. The debug package is
# unpacked, mended and packed again.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.ddeb$")
    continue()
  endif()
  set(tree ${package}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb -R ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(STRINGS ${tree}/DEBIAN/control depends REGEX "^Depends: ")
  string(REGEX REPLACE "^Depends: ([^ ,]+).*" "\\1" owner "${depends}")
  string(REGEX REPLACE ".*/([^/_]+)_[^/]*$" "\\1" name "${package}")
  file(MAKE_DIRECTORY ${tree}/usr/share/doc)
  file(CREATE_LINK ${owner} ${tree}/usr/share/doc/${name} SYMBOLIC)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${tree} ${tree}/usr/*)
  set(sums "")
  foreach(file IN LISTS files)
    if(NOT IS_SYMLINK ${tree}/${file})
      file(MD5 ${tree}/${file} sum)
      string(APPEND sums "${sum}  ${file}\n")
    endif()
  endforeach()
  file(WRITE ${tree}/DEBIAN/md5sums "${sums}")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz -b ${tree} ${package} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
