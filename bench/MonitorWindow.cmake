add_executable(bench_monitor_window ${CMAKE_CURRENT_LIST_DIR}/MonitorWindowBench.cpp)
target_link_libraries(bench_monitor_window PRIVATE ZorUI ZorUIplugin benchmark::benchmark)
add_dependencies(bench_monitor_window macsim-root)
