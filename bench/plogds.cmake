# The crafted play log of the benchmarks of plogds (bench/plogds_bench.sh),
# whose realistic logs come from the yardstick's genlog.py. Not part of the
# test suite.
add_executable(colliding_log ${CMAKE_CURRENT_LIST_DIR}/colliding_log.cpp)
target_link_libraries(colliding_log PRIVATE plog_tally)
# The title index under crafted titles (bench/title_index_benchmark.cpp).
find_package(benchmark REQUIRED)
add_executable(title_index_benchmark ${CMAKE_CURRENT_LIST_DIR}/title_index_benchmark.cpp)
target_link_libraries(title_index_benchmark PRIVATE plog_tally benchmark::benchmark)
