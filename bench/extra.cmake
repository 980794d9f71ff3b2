# Start-up benchmark: the bare Qt Quick Controls window that "brivel --smoke"
# is measured against (bench/startup/run.sh).
add_executable(bench_startup_bare ${CMAKE_CURRENT_SOURCE_DIR}/startup/bare.cpp)
target_link_libraries(bench_startup_bare PRIVATE Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2)
