# Packages of the installed tree. The install rules are the one description of what a player
# gets: `make install`, the .deb and the tarball all take it. The .deb comes from CPack's DEB
# generator (dependencies from dpkg-shlibdeps), so a cross build packages its own
# architecture the same way; scripts/make-tarball.sh makes the relocatable tarball.
set(BLIMZ_RELEASE_DATE 2027-01-02)  # the date of the project version
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(BLIMZ_PACKAGE_ARCH arm64)
else()
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE BLIMZ_PACKAGE_ARCH
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT BLIMZ_PACKAGE_ARCH)
    set(BLIMZ_PACKAGE_ARCH ${CMAKE_SYSTEM_PROCESSOR})
  endif()
endif()

# AppStream metadata, for software centres; the Debian copyright file.
set(BLIMZ_APPSTREAM_ID io.github.blimz.Blimz)
configure_file(${CMAKE_SOURCE_DIR}/share/blimz.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/share/${BLIMZ_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/share/${BLIMZ_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/share/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# What scripts/make-tarball.sh needs to know of this build.
configure_file(${CMAKE_SOURCE_DIR}/share/README.players ${CMAKE_BINARY_DIR}/share/README.players.in
               @ONLY)
file(WRITE ${CMAKE_BINARY_DIR}/package.env
     "version=${PROJECT_VERSION}\narch=${BLIMZ_PACKAGE_ARCH}\nstrip=${CMAKE_STRIP}\n")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME blimz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Blimz Tobbles front-end developers <blimz@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "front end of the airship racing game Blimz Tobbles")
set(CPACK_PACKAGE_DESCRIPTION
    "The start-up and front-end program of the DOS game Blimz Tobbles, on a\n\
small simulated PC of its own: the intro with its FM music, the start-up\n\
screen, the main menu, the name entry, the game options and the launch of\n\
the game. It comes with a demo data set of its own making and blimztool,\n\
which makes and checks game data.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${BLIMZ_PACKAGE_ARCH})
# Section misc, not games: Debian keeps the games section for programs in /usr/games, and
# blimz lives in bin/ wherever it is installed.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time, not linked: blimztool mkdemo sets the demo lettering from DejaVu Sans.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/deb_staging.cmake)
# A cross build's libraries are those of its sysroot, and so is the dpkg database that says
# which package each comes from (scripts/arm64-sysroot.sh writes it).
if(CMAKE_CROSSCOMPILING AND BLIMZ_ARM64_SYSROOT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${BLIMZ_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu
                                                  ${BLIMZ_ARM64_SYSROOT}/lib/aarch64-linux-gnu)
  get_filename_component(CPACK_BLIMZ_DPKG_ADMINDIR ${BLIMZ_ARM64_SYSROOT}/../dpkg ABSOLUTE)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/cpack_cross.cmake)
endif()
set(CPACK_BLIMZ_CHANGELOG ${CMAKE_SOURCE_DIR}/share/changelog)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

# The .deb installed into a scratch root, used and removed again (skipped without dpkg, man,
# lintian and the validators). Only where the package's programs run natively.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME Package.TheDebInstallsRunsAndRemovesCleanly
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package_install.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(Package.TheDebInstallsRunsAndRemovesCleanly
    PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
