# End-to-end tests of plogds: the shared cases on both targets, and the cases
# only Linux offers (/dev/full, address-space limits, signals).
plog_add_test(plogds_e2e_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/plogds_test.cpp)
add_dependencies(plogds_e2e_tests plogds)

if(NOT WIN32)
  plog_add_test(plogds_posix_e2e_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/plogds_posix_test.cpp)
  add_dependencies(plogds_posix_e2e_tests plogds)
endif()
