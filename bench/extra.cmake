# The page-frame benchmark's floor: a card's drawn parts alone.
target_sources(bench_page_frame PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/CardFloor.cpp ${CMAKE_CURRENT_SOURCE_DIR}/CardFloor.h)

# Start-up benchmarks: the bare Qt Quick Controls window (bench/startup/bare.cpp)
# that the console is measured against: the first frame of its starting and
# sign-in screens (bench/startup/first-frame.sh) and its memory on the
# requests page (bench/startup/page-memory.sh).
# It shares only the console's frame rule (app/FrameWatch.cpp) and its choice of
# scene graph (app/SceneGraph.cpp), compiled in,
# so that it loads no library the console's core would add.
add_executable(bench_startup_bare ${CMAKE_CURRENT_SOURCE_DIR}/startup/bare.cpp ${CMAKE_SOURCE_DIR}/app/FrameWatch.cpp
    ${CMAKE_SOURCE_DIR}/app/SceneGraph.cpp)
target_include_directories(bench_startup_bare PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(bench_startup_bare PRIVATE Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2)
set_target_properties(bench_startup_bare PROPERTIES AUTOMOC OFF AUTOUIC OFF)

# Tells a real difference between two pictures of one screen from the edge
# noise of two renderers' anti-aliasing (bench/startup/renderers.sh).
add_executable(bench_picture_diff ${CMAKE_CURRENT_SOURCE_DIR}/startup/picture-diff.cpp)
target_link_libraries(bench_picture_diff PRIVATE Qt6::Gui)
set_target_properties(bench_picture_diff PROPERTIES AUTOMOC OFF AUTOUIC OFF)

# Watches a program's window from outside under Xvfb: from the launch to the
# window drawn, or to the picture it settles on (bench/startup/first-frame.sh,
# bench/startup/dashboard.sh). Plain xcb, so it adds nothing to what it watches.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
    pkg_check_modules(BRIVEL_XCB QUIET IMPORTED_TARGET xcb)
endif()
if(BRIVEL_XCB_FOUND)
    add_executable(bench_window_watch ${CMAKE_CURRENT_SOURCE_DIR}/startup/window-watch.cpp)
    target_link_libraries(bench_window_watch PRIVATE PkgConfig::BRIVEL_XCB)
    set_target_properties(bench_window_watch PROPERTIES AUTOMOC OFF AUTOUIC OFF)
endif()
