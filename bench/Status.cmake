add_executable(bench_status ${CMAKE_CURRENT_LIST_DIR}/StatusBench.cpp)
target_link_libraries(bench_status PRIVATE ZorTweaks benchmark::benchmark)
target_compile_definitions(bench_status PRIVATE ZORVEK_MACSIM="${ZORVEK_MACSIM}" ZORVEK_BIN_DIR="${ZORVEK_BIN_DIR}")
add_dependencies(bench_status zorvek macsim)
