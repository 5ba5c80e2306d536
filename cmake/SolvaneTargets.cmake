# Helpers that place every deliverable in the app folder with run paths relative to itself, and
# install it at the same place of the installed app folder (SOLVANE_INSTALL_APPDIR).

# solvane_library(NAME SOURCES... [LINKS libs...]): a shared library beside the programs.
function(solvane_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${SOLVANE_APP_DIR}
        BUILD_WITH_INSTALL_RPATH ON
        INSTALL_RPATH "$ORIGIN")
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    install(TARGETS ${name} LIBRARY DESTINATION ${SOLVANE_INSTALL_APPDIR})
endfunction()

# solvane_plugin(NAME SOURCES... [LINKS libs...]): a plug-in module Plugins/NAME.so.
function(solvane_plugin name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        LIBRARY_OUTPUT_DIRECTORY ${SOLVANE_PLUGIN_DIR}
        BUILD_WITH_INSTALL_RPATH ON
        INSTALL_RPATH "$ORIGIN/..:$ORIGIN")
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    install(TARGETS ${name} LIBRARY DESTINATION ${SOLVANE_INSTALL_APPDIR}/Plugins)
endfunction()

# solvane_program(NAME SOURCES... [LINKS libs...] [DESTINATION subfolder]): a program in the app folder.
function(solvane_program name)
    cmake_parse_arguments(ARG "" "DESTINATION" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_DESTINATION)
        set(dir ${SOLVANE_APP_DIR}/${ARG_DESTINATION})
        set(installed ${SOLVANE_INSTALL_APPDIR}/${ARG_DESTINATION})
        set(rpath "$ORIGIN/..")
    else()
        set(dir ${SOLVANE_APP_DIR})
        set(installed ${SOLVANE_INSTALL_APPDIR})
        set(rpath "$ORIGIN")
    endif()
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${dir}
        BUILD_WITH_INSTALL_RPATH ON
        INSTALL_RPATH "${rpath}")
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
    install(TARGETS ${name} RUNTIME DESTINATION ${installed})
endfunction()

# solvane_test(NAME SOURCES... [LINKS libs...] [X_DISPLAY]): a GoogleTest program run by CTest.
# X_DISPLAY: the test needs an X server; without DISPLAY it runs on a private Xvfb. Such tests run
# alone: with no window manager, two programs on one display would take each other's focus.
function(solvane_test name)
    cmake_parse_arguments(ARG "X_DISPLAY" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main)
    if(ARG_X_DISPLAY)
        add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/cmake/run-with-display.sh $<TARGET_FILE:${name}>)
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    # Sound goes to OpenAL Soft's null output: the same on every machine, sound card or not, and
    # the system's sound libraries (which keep their configuration for the life of the process)
    # stay unloaded.
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "SOLVANE_APP_DIR=${SOLVANE_APP_DIR};LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;ALSOFT_DRIVERS=null")
    if(ARG_X_DISPLAY)
        set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
endfunction()

# solvane_test_module(NAME SOURCES... [LINKS libs...]): a small shared library that a test loads.
function(solvane_test_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/modules)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
endfunction()
