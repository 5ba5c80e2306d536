# Installing and packaging: the app folder keeps its relative layout under the prefix
# (lib/solvane/ holds the programs, libraries, Plugins/, platform configurations, tools/ and obj/),
# so the programs still find everything beside themselves; bin/ holds relative links to the
# programs, and share/ what the desktop needs to know the program, its file type and its icons.

# Installing (and so cpack) takes the tree as it was built and builds nothing itself: packaging a
# built tree must not start a build of every test program first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(SOLVANE_DESKTOP_ID org.solvane.EaselTool)
set(SOLVANE_MIME_ICON application-x-solvane-project)
set(SOLVANE_ICON_SIZES 16 24 32 48 64 128 256)

# The run-time files of the app folder that no target installs.
install(FILES ${SOLVANE_APP_DIR}/platform.cfg ${SOLVANE_APP_DIR}/platform-offscreen.cfg
        DESTINATION ${SOLVANE_INSTALL_APPDIR})
install(FILES ${SOLVANE_APP_DIR}/obj/Viewer.rc DESTINATION ${SOLVANE_INSTALL_APPDIR}/obj)
install(FILES ${SOLVANE_APP_DIR}/demo.slv DESTINATION ${CMAKE_INSTALL_DATADIR}/solvane)

# bin/: relative links, so that the installed tree can still be moved as a whole. The programs find
# their folder through /proc/self/exe, which names the link's target.
set(links ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${links})
cmake_path(RELATIVE_PATH SOLVANE_INSTALL_APPDIR BASE_DIRECTORY ${CMAKE_INSTALL_BINDIR} OUTPUT_VARIABLE app_from_bin)
foreach(program EaselTool SolvaneViewer tools/cobinfo tools/slvcontainer)
    cmake_path(GET program FILENAME name)
    file(CREATE_LINK ${app_from_bin}/${program} ${links}/${name} SYMBOLIC)
    install(FILES ${links}/${name} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# The desktop entry, the file type and the icons, PNGs drawn from the SVGs at every hicolor size.
set(desktop ${CMAKE_SOURCE_DIR}/assets/desktop)
install(FILES ${desktop}/${SOLVANE_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop}/${SOLVANE_DESKTOP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
find_program(SOLVANE_CONVERT convert REQUIRED)
set(icon_files "")
foreach(icon IN ITEMS "${SOLVANE_DESKTOP_ID}:apps" "${SOLVANE_MIME_ICON}:mimetypes")
    string(REPLACE ":" ";" icon ${icon})
    list(GET icon 0 name)
    list(GET icon 1 context)
    install(FILES ${desktop}/${name}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/${context})
    foreach(size ${SOLVANE_ICON_SIZES})
        set(folder ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/${context})
        add_custom_command(
            OUTPUT ${folder}/${name}.png
            COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
            COMMAND ${SOLVANE_CONVERT} -background none -density 300 ${desktop}/${name}.svg -resize ${size}x${size}
                    PNG32:${folder}/${name}.png
            DEPENDS ${desktop}/${name}.svg
            VERBATIM)
        list(APPEND icon_files ${folder}/${name}.png)
        install(FILES ${folder}/${name}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/${context})
    endforeach()
endforeach()
add_custom_target(DesktopIcons ALL DEPENDS ${icon_files})

# cpack -G DEB: the package's dependencies are computed from the programs and libraries
# (dpkg-shlibdeps), plus what is loaded at run time by name: Qt's X11 platform, Mesa's drivers and
# the font of 3D text.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME solvane)
set(CPACK_PACKAGE_VENDOR "the Solvane developers")
set(CPACK_PACKAGE_CONTACT "The Solvane developers <solvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "authoring tool and viewer for interactive 3D multimedia")
set(CPACK_PACKAGE_DESCRIPTION
    "EaselTool builds interactive 3D projects from models, lights, texts and sounds on a time line of frames, with key frames and scripts; SolvaneViewer plays them on their own.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Our own libraries satisfy each other inside the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${SOLVANE_APP_DIR} ${SOLVANE_PLUGIN_DIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libgl1-mesa-dri, libegl-mesa0, libglx-mesa0, fonts-dejavu-core")
include(CPack)
