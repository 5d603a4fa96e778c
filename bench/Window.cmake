# Runs for over ten minutes by default: `bench_window --stay 60` for a short look.
add_executable(bench_window ${CMAKE_CURRENT_LIST_DIR}/WindowBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowDriver.h ${CMAKE_CURRENT_LIST_DIR}/WindowDriver.cpp)
set_target_properties(bench_window PROPERTIES AUTOMOC ON)
target_link_libraries(bench_window PRIVATE ZorApp ZorPlatform benchmark::benchmark)
target_compile_definitions(bench_window PRIVATE ZORVEK_MACSIM="${ZORVEK_MACSIM}")
add_dependencies(bench_window macsim-root)
