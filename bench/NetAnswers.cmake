add_executable(bench_net_answers ${CMAKE_CURRENT_LIST_DIR}/NetAnswersBench.cpp)
target_link_libraries(bench_net_answers PRIVATE ZorAssistant ZorUpdates benchmark::benchmark)
target_compile_definitions(bench_net_answers PRIVATE ZORVEK_MACSIM="${ZORVEK_MACSIM}")
add_dependencies(bench_net_answers macsim)
