add_executable(bench_sampler ${CMAKE_CURRENT_LIST_DIR}/SamplerBench.cpp)
target_link_libraries(bench_sampler PRIVATE ZorMonitor benchmark::benchmark)
add_dependencies(bench_sampler macsim-root)
