# Installation: `cmake --install build --prefix P` lays out
#
#   P/lib/fascivo/           the program folder: program, password file, guide
#   P/bin/fascivo            the launcher on PATH, running the folder's program
#   P/share/applications/    the desktop entry
#   P/share/icons/hicolor/   the icon, as SVG and as PNG of the usual sizes
#
# and CPack packs the same into a .deb (`cpack -G DEB` in the build folder).
# The program folder of an installation keeps nothing of the build folder's
# runs: its password file is a new installation's, written afresh.
include(GNUInstallDirs)

set(FASCIVO_INSTALL_PROGRAM_DIR "${CMAKE_INSTALL_LIBDIR}/fascivo"
    CACHE STRING "Program folder of an installation, under the installation prefix")
set(FASCIVO_ICON_SIZES 16 22 24 32 48 64 128 256)
set(FASCIVO_DESKTOP_DIR "${CMAKE_BINARY_DIR}/desktop")
set(FASCIVO_ICON_SVG "${PROJECT_SOURCE_DIR}/resources/app/fascivo.svg")

# The icon in PNG for the desktops that draw no SVG, rendered from the artwork.
set(icon_pngs "")
foreach(size IN LISTS FASCIVO_ICON_SIZES)
    list(APPEND icon_pngs "${FASCIVO_DESKTOP_DIR}/fascivo-${size}.png")
endforeach()
add_custom_command(OUTPUT ${icon_pngs}
    COMMAND ${CMAKE_COMMAND} -E make_directory "${FASCIVO_DESKTOP_DIR}"
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:fascivo-mkicon> "${FASCIVO_ICON_SVG}" "${FASCIVO_DESKTOP_DIR}" ${FASCIVO_ICON_SIZES}
    DEPENDS fascivo-mkicon "${FASCIVO_ICON_SVG}"
    COMMENT "Installation: icon in PNG"
    VERBATIM)

# A new installation's password file, apart from the build's program folder,
# whose file the runs of the program may have changed.
set(install_password "${FASCIVO_DESKTOP_DIR}/unins000.dll")
add_custom_command(OUTPUT "${install_password}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${FASCIVO_DESKTOP_DIR}"
    COMMAND ${CMAKE_COMMAND} -E rm -f "${install_password}"
    COMMAND $<TARGET_FILE:fascivo-mkpassword> "${install_password}"
    DEPENDS fascivo-mkpassword
    COMMENT "Installation: password file"
    VERBATIM)

# The launcher finds the program folder from its own place, so that a tree
# installed under one prefix and moved elsewhere still starts.
if(IS_ABSOLUTE "${FASCIVO_INSTALL_PROGRAM_DIR}")
    set(FASCIVO_LAUNCHER_EXEC "${FASCIVO_INSTALL_PROGRAM_DIR}/fascivo")
else()
    file(RELATIVE_PATH relative "/${CMAKE_INSTALL_BINDIR}" "/${FASCIVO_INSTALL_PROGRAM_DIR}/fascivo")
    set(FASCIVO_LAUNCHER_EXEC "$here/${relative}")
endif()
configure_file("${PROJECT_SOURCE_DIR}/resources/desktop/fascivo.in" "${FASCIVO_DESKTOP_DIR}/fascivo.launcher" @ONLY)

add_custom_target(fascivo_install_files ALL DEPENDS ${icon_pngs} "${install_password}")

install(TARGETS fascivo RUNTIME DESTINATION "${FASCIVO_INSTALL_PROGRAM_DIR}")
install(FILES "${install_password}" "${FASCIVO_PROGRAM_DIR}/Guida.pdf" DESTINATION "${FASCIVO_INSTALL_PROGRAM_DIR}")
install(PROGRAMS "${FASCIVO_DESKTOP_DIR}/fascivo.launcher" DESTINATION "${CMAKE_INSTALL_BINDIR}" RENAME fascivo)
install(FILES "${PROJECT_SOURCE_DIR}/resources/desktop/fascivo.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${FASCIVO_ICON_SVG}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
foreach(size IN LISTS FASCIVO_ICON_SIZES)
    install(FILES "${FASCIVO_DESKTOP_DIR}/fascivo-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME fascivo.png)
endforeach()

# The Debian package: the same tree under /usr. The libraries the program
# links are found by dpkg-shlibdeps (their packages also hold the X11 platform
# and the SVG plugins); the rest is what it draws with: the fonts the screens
# ask for, and, recommended, the toolkit's Italian texts and the desktop's
# opener of files.
set(CPACK_PACKAGE_NAME "fascivo")
set(CPACK_PACKAGE_VENDOR "Fascivo")
set(CPACK_PACKAGE_CONTACT "Fascivo <fascivo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Protocollo della posta e archivi di atti e documenti")
set(CPACK_PACKAGE_DESCRIPTION
    "Un registro annuale della posta con numeri di protocollo, un archivio degli atti e delle scritture private e un archivio degli altri documenti, per un piccolo ufficio, uno studio o una famiglia.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_GENERATOR "DEB")
include(CPack)
