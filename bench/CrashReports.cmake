add_executable(bench_crash_reports ${CMAKE_CURRENT_LIST_DIR}/CrashReportsBench.cpp)
target_link_libraries(bench_crash_reports PRIVATE ZorMonitor benchmark::benchmark)
target_compile_definitions(bench_crash_reports PRIVATE
  ZORVEK_REPORT_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures/DiagnosticReports")
