# What `cmake --install` puts where, and the Debian package `cpack -G DEB`
# makes of it: the program in bin/ and its manual page in share/man/man1.
include(GNUInstallDirs)

# The command, and the program it starts from ../lib/stormharbour
# (src/host/launcher/launcher.cpp).
install(TARGETS stormharbour RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS stormharbour_run RUNTIME DESTINATION lib/stormharbour)
install(FILES ${CMAKE_SOURCE_DIR}/docs/stormharbour.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME stormharbour)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "StormHarbour BBS")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "StormHarbour BBS intro on an emulated PC")
set(CPACK_PACKAGE_CONTACT "StormHarbour BBS <sysop@stormharbour.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A self-running 640x480 16-colour VGA advertisement for a bulletin-board
system: sand rains on a shaded logo, a typewriter types its pages, and a
four-track song plays on an OPL2 FM chip and a General MIDI synthesizer.
It plays in a window with sound, or renders pictures, sound, video and the
OPL2 and MIDI streams (WAV, SMF, DRO, VGM, MP4, GIF) headless.")
# The libraries' Debian packages, as dpkg-shlibdeps finds them for the
# program's own links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound font makes the General MIDI part audible; ffmpeg makes --video.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fluid-soundfont-gm, ffmpeg")
include(CPack)
