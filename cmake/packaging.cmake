# Packages that `cpack` makes from a build tree:
# - two Debian packages, split as a distribution ships a library: libvardelo1 (the shared object
#   and its SONAME link) and libvardelo-dev (the headers, the link-time name libvardelo.so, the
#   static archive when built, the CMake package, vardelo.pc and everything else installed);
#   `apt install ./libvardelo*.deb` installs both;
# - one .tar.gz of the whole installation, its paths relative to the root directory.
# Both are installed under DESTDIR with the package's own prefix (/usr for the .deb packages,
# the build's CMAKE_INSTALL_PREFIX for the archive), so that vardelo.pc names the directories
# the files end up in. The libdir is the build's: configure with
# -DCMAKE_INSTALL_PREFIX=/usr (GNUInstallDirs then picks lib/<multiarch triplet> on Debian) for
# packages in the distribution's layout.
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_NAME vardelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The vardelo developers")
if(NOT CPACK_PACKAGE_CONTACT)  # a packager passes -DCPACK_PACKAGE_CONTACT="Name <address>"
  set(CPACK_PACKAGE_CONTACT "The vardelo developers <vardelo@localhost>")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Generic data structures and algorithms with a plain C interface")
set(CPACK_PACKAGE_DESCRIPTION "vardelo offers linear containers, hashed collections, a family \
of binary search trees, multiway and special trees, dense and sparse matrices, graphs with \
their algorithms, and sorts, all behind a plain C interface over caller-owned keys.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)  # the shared object loses its debug information; the archive keeps it
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT [[
# Read by cpack once per generator: the .deb packages install under /usr.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_PREFIX /usr)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
]])

set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "vardelo shared library (libvardelo.so.${PROJECT_VERSION_MAJOR})")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "vardelo development files: headers, CMake package, pkg-config file, static archive")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libvardelo${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)  # Depends: on the libc it was built against
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)     # a shlibs file and the ldconfig scripts
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvardelo-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
  "libvardelo${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION})")
# `cpack --config CPackSourceConfig.cmake`: the sources without the history and build trees.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git" "/build[^/]*/" "/\\.cache/")
include(CPack)

# The C++ interface <vardelo/vardelo.hpp> is header-only: installed beside the C headers (so
# the vardelo::vardelo target and vardelo.pc already carry its directory), and kept out of the
# C header list that the reference manual and the C header checks read.
install(FILES ${PROJECT_SOURCE_DIR}/src/include/vardelo.hpp
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vardelo COMPONENT development)
