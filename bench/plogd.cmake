# Benchmarks of plogd (bench/plogd_minute_run for a whole run). Not part of
# the test suite.
find_package(benchmark REQUIRED)
add_executable(sample_step_benchmark ${CMAKE_CURRENT_LIST_DIR}/sample_step_benchmark.cpp)
target_link_libraries(sample_step_benchmark PRIVATE plog_recorder benchmark::benchmark)

# The MPRIS reader over a long run (bench/mpris_long_run).
add_executable(mpris_look_loop ${CMAKE_CURRENT_LIST_DIR}/mpris_look_loop_posix.cpp)
target_link_libraries(mpris_look_loop PRIVATE plog_recorder)

# The floor of the recorder's CPU (bench/recorder_hour_cost).
add_executable(once_a_second ${CMAKE_CURRENT_LIST_DIR}/once_a_second_posix.cpp)
