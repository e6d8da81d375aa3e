# The play-log generators for the benchmarks of plogds (bench/plogds_bench.sh).
# Not part of the test suite.
add_executable(play_log_generator ${CMAKE_CURRENT_LIST_DIR}/play_log_generator.cpp)
target_link_libraries(play_log_generator PRIVATE plog_common)
add_executable(colliding_log ${CMAKE_CURRENT_LIST_DIR}/colliding_log.cpp)
target_link_libraries(colliding_log PRIVATE plog_stats)
