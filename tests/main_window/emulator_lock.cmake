# Tests that start a stand-in emulator or wait for the listing to be free of one: ctest
# runs them one at a time, so one test's emulator cannot keep another's session alive.
function(derlastor_add_emulator_gtest name)
    cmake_parse_arguments(T "" "LABEL;MAIN" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE test_main_${T_MAIN} ${T_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
    derlastor_host_target(${name})
    gtest_discover_tests(${name}
        PROPERTIES LABELS ${T_LABEL}
                   ENVIRONMENT QT_QPA_PLATFORM=offscreen
                   RESOURCE_LOCK emulator_listing
                   TIMEOUT 240
        DISCOVERY_TIMEOUT 30)
endfunction()
