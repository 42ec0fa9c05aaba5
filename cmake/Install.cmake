# What `cmake --install` lays out, and the Debian package CPack makes of it.
#   component game: the executable, its content, fonts, desktop entry, icon and licences
#   component dev:  the engine and framework libraries, their headers and CMake package
include(CMakePackageConfigHelpers)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/paperroute)

# A framework-only build (PAPERROUTE_GAME=OFF) installs the dev component alone.
if(PAPERROUTE_GAME)
  install(TARGETS paperroute RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/paperroute/content
    COMPONENT game)
  # The game carries its text fonts, so the package needs no font package and text looks
  # the same wherever it is installed (app/InstallLayout.h).
  install(FILES ${PAPERROUTE_FONT_DIR}/DejaVuSans.ttf ${PAPERROUTE_FONT_DIR}/DejaVuSans-Bold.ttf
    DESTINATION ${CMAKE_INSTALL_DATADIR}/paperroute/fonts COMPONENT game)
  install(FILES ${PROJECT_SOURCE_DIR}/app/desktop/paperroute.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
  install(FILES ${PROJECT_SOURCE_DIR}/app/desktop/paperroute.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps COMPONENT game)
  install(FILES ${PROJECT_SOURCE_DIR}/app/desktop/copyright DESTINATION ${doc_dir} COMPONENT game)
  install(FILES ${PAPERROUTE_FONT_LICENCE} DESTINATION ${doc_dir} RENAME copyright.fonts COMPONENT game)
endif()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/engine ${PROJECT_SOURCE_DIR}/velkin
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/paperroute COMPONENT dev FILES_MATCHING PATTERN "*.h"
  # The game's own headers stay out: the package carries the framework, not the game.
  PATTERN Gameplay EXCLUDE PATTERN Registration.h EXCLUDE)
install(TARGETS velkin paperroute_warnings EXPORT PaperRouteEngineTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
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

# cpack -G DEB in a build folder makes two packages: paperroute_<version>_<arch>.deb, the
# game, and paperroute-dev_<version>_<arch>.deb, the engine package for other games.
set(CPACK_PACKAGE_NAME paperroute)
set(CPACK_PACKAGE_CONTACT "Paper Route developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME paperroute)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_COMPONENT_GAME_DESCRIPTION "one-finger 3D action game: throw newspapers from a bike\n\
A paper carrier rolls down a street and taps to throw newspapers at targets, windows,\n\
crates and the residents and dogs that chase the rider.")
# The libraries the executable links are found by dpkg-shlibdeps; OpenGL and EGL are
# opened at run time through libepoxy, which no link shows.
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri | libgl1-amber-dri")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME paperroute-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DESCRIPTION "Paper Route's engine and framework as a CMake package\n\
Static libraries, headers and find_package(PaperRouteEngine) for games built on them.")
# What the engine package's config file looks for: the public headers' libraries and the
# ones the static libraries link.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "cmake, pkg-config, libglm-dev, nlohmann-json3-dev, libsqlite3-dev, \
libbullet-dev, librecast-dev, libsdl2-dev, libepoxy-dev, libstb-dev")
include(CPack)
