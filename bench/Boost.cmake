add_executable(bench_boost ${CMAKE_CURRENT_LIST_DIR}/BoostBench.cpp)
target_link_libraries(bench_boost PRIVATE ZorUI ZorBoost ZorMonitor benchmark::benchmark)
add_dependencies(bench_boost macsim-root)
