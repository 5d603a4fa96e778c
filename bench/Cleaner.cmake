add_executable(bench_cleaner ${CMAKE_CURRENT_LIST_DIR}/CleanerBench.cpp)
target_link_libraries(bench_cleaner PRIVATE ZorMaintenance benchmark::benchmark)
