# What `cmake --install` puts where, and the Debian package `cpack -G DEB`
# makes of it (lintian-clean):
#   bin/stormharbour, lib/stormharbour/stormharbour-run
#                                          the command and the program it starts
#                                          (both stripped in the package)
#   share/man/man1/stormharbour.1.gz       its manual page
#   share/applications/stormharbour.desktop, share/icons/hicolor/*/apps/
#                                          the menu entry and its icon (tools/icon)
#   share/stormharbour/STORMHBR.COM, STORMHBR.CONF
#                                          the DOS program and its DOSBox settings
#   share/stormharbour/web/                the web page (tools/web/build-site.sh)
#   share/doc/stormharbour/copyright, changelog.gz
#   share/lintian/overrides/stormharbour   why the launcher is static
# The DOS program needs g++'s real-mode target and the web page emscripten;
# without either the install stops and says which, unless
# STORMHARBOUR_PACKAGE_PARTS_MISSING_OK is on, when it says what it leaves out.
include(GNUInstallDirs)

set(STORMHARBOUR_WEB_SITE "${CMAKE_SOURCE_DIR}/build-web/site" CACHE PATH
  "the built web page to install (tools/web/build-site.sh writes it)")
option(STORMHARBOUR_PACKAGE_PARTS_MISSING_OK
  "Install and package without the DOS program or the web page when they are not built" OFF)

find_program(GZIP gzip REQUIRED)
set(packaging_dir ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${packaging_dir})
# Compressed as Debian wants them: the most, without name or time stamp.
foreach(pair "docs/stormharbour.1:stormharbour.1.gz" "packaging/changelog:changelog.gz")
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 source)
  list(GET pair 1 name)
  add_custom_command(OUTPUT ${packaging_dir}/${name}
    COMMAND ${GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/${source} > ${packaging_dir}/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND compressed ${packaging_dir}/${name})
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${compressed})

set(data_dir ${CMAKE_INSTALL_DATADIR}/stormharbour)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/stormharbour)
# The command, and the program it starts from ../lib/stormharbour
# (src/host/launcher/launcher.cpp).
install(TARGETS stormharbour RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS stormharbour_run RUNTIME DESTINATION lib/stormharbour)
install(FILES ${packaging_dir}/stormharbour.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging_dir}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${doc_dir})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/stormharbour.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The one lintian finding that is meant: the launcher is static on purpose.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME stormharbour)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# How a missing part stops the install: an error, or with
# STORMHARBOUR_PACKAGE_PARTS_MISSING_OK a warning naming it.
set(missing_part_level FATAL_ERROR)
if(STORMHARBOUR_PACKAGE_PARTS_MISSING_OK)
  set(missing_part_level WARNING)
endif()
function(install_missing_part what why)
  message(WARNING "The package will not have ${what}: ${why}")
  install(CODE "message(${missing_part_level} \"${what} is not built, so it is not installed: ${why}\")")
endfunction()

if(TARGET dos_STORMHBR)
  install(FILES ${CMAKE_BINARY_DIR}/dos/STORMHBR.COM ${CMAKE_BINARY_DIR}/dos/STORMHBR.CONF DESTINATION ${data_dir})
else()
  install_missing_part("the DOS program STORMHBR.COM"
    "this compiler has no real-mode target (Debian: g++-multilib, see tools/install-deps.sh)")
endif()

# The web page is built apart (emscripten, tools/web/build-site.sh), so
# whether it is there is asked at install time.
install(CODE "
  if(NOT EXISTS \"${STORMHARBOUR_WEB_SITE}/index.html\" OR NOT EXISTS \"${STORMHARBOUR_WEB_SITE}/intro.wasm\")
    message(${missing_part_level} \"the web page is not built, so it is not installed: there is none in \"
      \"${STORMHARBOUR_WEB_SITE} (tools/web/build-site.sh builds it, with emscripten)\")
  endif()")
install(DIRECTORY ${STORMHARBOUR_WEB_SITE}/ DESTINATION ${data_dir}/web OPTIONAL)

set(CPACK_PACKAGE_NAME stormharbour)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "StormHarbour BBS")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "self-running 1990s BBS advert on an emulated VGA PC with FM music")
set(CPACK_PACKAGE_CONTACT "StormHarbour BBS <sysop@stormharbour.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not a game (Debian's games live in /usr/games): an intro that plays by itself.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The StormHarbour BBS intro: a 640x480 16-colour VGA advertisement for a
bulletin-board system. Sand rains on a shaded logo, a typewriter types the
board's pages, and a four-track song plays on an OPL2 FM chip and a General
MIDI synthesizer.
It plays in a window with sound, or renders pictures, sound, video and the
OPL2 and MIDI streams (WAV, SMF, DRO, VGM, MP4, GIF) headless. The package
also holds the same intro as a DOS program, with DOSBox settings for it, and
as a web page.")
# The programs without their debug information: `strip` on install.
set(CPACK_STRIP_FILES ON)
# The libraries' Debian packages, as dpkg-shlibdeps finds them for the
# program's own links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound font makes the General MIDI part audible; ffmpeg makes --video.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fluid-soundfont-gm, ffmpeg")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "dosbox")
include(CPack)
