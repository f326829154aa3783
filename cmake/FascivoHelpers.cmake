# fascivo_add_test(<name> SOURCES <files...> [LIBS <targets...>] [GUI])
# One executable per test file group, linked against the project's libraries.
# GUI tests run on the offscreen platform so that no display is needed.
function(fascivo_add_test name)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test fascivo_test_support ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set(env "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QT_LOGGING_RULES=qt.qpa.*=false")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()

# fascivo_add_a11y_test(<name> <script>)
# A check that drives the real program through the accessibility bus, as a
# screen reader would, on a virtual display and session bus of its own. Added
# only where the virtual display and the accessibility bus are installed.
function(fascivo_add_a11y_test name script)
    find_program(XVFB_PROGRAM Xvfb)
    find_program(DBUS_RUN_SESSION dbus-run-session)
    if(XVFB_PROGRAM AND DBUS_RUN_SESSION AND EXISTS /usr/libexec/at-spi-bus-launcher)
        add_test(NAME ${name}
                 COMMAND bash ${PROJECT_SOURCE_DIR}/tests/accessibility/run_a11y.sh ${FASCIVO_PROGRAM_DIR} ${script})
        set_tests_properties(${name} PROPERTIES TIMEOUT 180)
    endif()
endfunction()
