add_executable(bench_macsim ${CMAKE_CURRENT_LIST_DIR}/MacSimBench.cpp)
target_link_libraries(bench_macsim PRIVATE Qt6::Core benchmark::benchmark)
target_compile_definitions(bench_macsim PRIVATE ZORVEK_MACSIM="${ZORVEK_MACSIM}")
add_dependencies(bench_macsim macsim)
