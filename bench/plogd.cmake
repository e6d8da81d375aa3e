# Benchmarks of plogd (bench/plogd_minute_run for a whole run). Not part of
# the test suite.
find_package(benchmark REQUIRED)
add_executable(sample_step_benchmark ${CMAKE_CURRENT_LIST_DIR}/sample_step_benchmark.cpp)
target_link_libraries(sample_step_benchmark PRIVATE plog_recorder benchmark::benchmark)
