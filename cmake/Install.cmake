# What `cmake --install` lays out, and the Debian packages CPack makes of it.
#   component game: the game in PREFIX/games, its content, the desktop entry, icons,
#                   metainfo, manual page, bash completion, copyright and changelog
#   component dev:  the engine and framework libraries (in the multiarch folder), their
#                   headers, the CMake package and its guide
# The text fonts are not copied: the game package depends on fonts-dejavu-core and the
# game reads them from there (app/InstallLayout.h).
include(CMakePackageConfigHelpers)
set(PAPERROUTE_PACKAGE_VERSION ${PROJECT_VERSION}-2)
set(PAPERROUTE_GAMES_DIR games)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/paperroute)
set(dev_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/paperroute-dev)
set(desktop ${PROJECT_SOURCE_DIR}/app/desktop)

# The changelog each package's documentation folder carries, compressed as Debian's are.
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
  COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/debian/changelog.Debian
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.Debian VERBATIM)
add_custom_target(paperroute_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz)
configure_file(${desktop}/paperroute.metainfo.xml.in ${PROJECT_BINARY_DIR}/debian/org.paperroute.PaperRoute.metainfo.xml
  @ONLY)

# A framework-only build (PAPERROUTE_GAME=OFF) installs the dev component alone.
if(PAPERROUTE_GAME)
  install(TARGETS paperroute RUNTIME DESTINATION ${PAPERROUTE_GAMES_DIR} COMPONENT game)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/paperroute/content
    COMPONENT game)
  install(FILES ${desktop}/paperroute.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
  foreach(size 64 128)
    install(FILES ${desktop}/paperroute-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME paperroute.png COMPONENT game)
  endforeach()
  install(FILES ${desktop}/paperroute.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps COMPONENT game)
  install(FILES ${desktop}/paperroute.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT game)
  install(FILES ${PROJECT_BINARY_DIR}/debian/org.paperroute.PaperRoute.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
  install(FILES ${PROJECT_BINARY_DIR}/app/paperroute.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
  install(FILES ${PROJECT_BINARY_DIR}/app/paperroute.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    RENAME paperroute COMPONENT game)
  install(FILES ${desktop}/copyright ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz DESTINATION ${doc_dir} COMPONENT game)
endif()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/engine ${PROJECT_SOURCE_DIR}/velkin
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/paperroute COMPONENT dev FILES_MATCHING PATTERN "*.h"
  # The game's own headers stay out: the package carries the framework, not the game.
  PATTERN Gameplay EXCLUDE PATTERN Registration.h EXCLUDE)
install(TARGETS velkin paperroute_warnings EXPORT PaperRouteEngineTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
# The static libraries go without debug information (the game's debug package has it for
# the game; a build on the engine makes its own): a tenth of the size.
install(CODE "
  file(GLOB archives \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/*.a\")
  foreach(archive IN LISTS archives)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug --remove-section=.comment \"\${archive}\"
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()" COMPONENT dev)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/PaperRouteEngine)
install(EXPORT PaperRouteEngineTargets NAMESPACE Engine:: DESTINATION ${package_dir} COMPONENT dev)
get_property(PAPERROUTE_LINK_DEPENDENCIES GLOBAL PROPERTY PAPERROUTE_LINK_DEPENDENCIES)
list(JOIN PAPERROUTE_LINK_DEPENDENCIES "\n" PAPERROUTE_LINK_DEPENDENCIES)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/PaperRouteEngineConfig.cmake.in
  ${PROJECT_BINARY_DIR}/PaperRouteEngineConfig.cmake INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/PaperRouteEngineConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/PaperRouteEngineConfig.cmake ${PROJECT_BINARY_DIR}/PaperRouteEngineConfigVersion.cmake
  DESTINATION ${package_dir} COMPONENT dev)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright-dev DESTINATION ${dev_doc_dir} RENAME copyright COMPONENT dev)
install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz ${PROJECT_SOURCE_DIR}/docs/install.md
  ${PROJECT_SOURCE_DIR}/docs/engine.md DESTINATION ${dev_doc_dir} COMPONENT dev)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${dev_doc_dir}/examples COMPONENT dev)

# cpack -G DEB in a build folder makes paperroute_<version>_<arch>.deb (the game),
# paperroute-dbgsym_<version>_<arch>.ddeb (its debug symbols, for debuggers and crash
# reports) and paperroute-dev_<version>_<arch>.deb (the engine package for other games).
set(CPACK_PACKAGE_NAME paperroute)
set(CPACK_PACKAGE_CONTACT "The Paper Route developers <developers@paperroute.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 2)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The executable's debug information is split off into the -dbgsym package and the
# packaged executable stripped (from a Release build with debug information,
# RelWithDebInfo; CPack splits only what is not stripped yet).
set(CPACK_DEBIAN_GAME_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian/RepackDebugPackage.cmake)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME paperroute)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_COMPONENT_GAME_DESCRIPTION "one-finger 3D action game: throw newspapers from a bike\n\
A paper carrier rolls down a street and taps to throw newspapers at targets,\n\
windows, crates and the residents and dogs that chase the rider.")
# The libraries the executable links are found by dpkg-shlibdeps; OpenGL and EGL are
# opened at run time through libepoxy, which no link shows; the text fonts are read from
# their Debian package.
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri | libgl1-amber-dri, fonts-dejavu-core")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME paperroute-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DESCRIPTION "Paper Route's engine and framework as a CMake package\n\
Static libraries, headers and find_package(PaperRouteEngine) for games built\n\
on them.")
# What the engine package's config file looks for: the public headers' libraries and the
# ones the static libraries link.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "cmake, pkg-config, libglm-dev, nlohmann-json3-dev, libsqlite3-dev, \
libbullet-dev, librecast-dev, libsdl2-dev, libepoxy-dev, libstb-dev")
include(CPack)
