add_executable(bench_shell ${CMAKE_CURRENT_LIST_DIR}/ShellBench.cpp)
target_link_libraries(bench_shell PRIVATE ZorSystem benchmark::benchmark)
