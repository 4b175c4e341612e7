add_library(lets_move_it STATIC
    ${CMAKE_CURRENT_LIST_DIR}/lets_move_it.cpp
    ${CMAKE_CURRENT_LIST_DIR}/move_alert.cpp
    ${CMAKE_CURRENT_LIST_DIR}/move_commands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/move_system_environment.cpp)
target_include_directories(lets_move_it PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(lets_move_it PUBLIC emulator_control platform Qt6::Widgets)
derlastor_host_target(lets_move_it)
