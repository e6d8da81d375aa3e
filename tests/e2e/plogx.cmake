# End-to-end tests of plogx: the fixture log in every format byte for byte,
# the time zones, -o, exit codes; on both targets. Then the cases only Linux
# offers: a symbolic link as FILE, a replaced export's mode, a locale's page
# the C library lacks.
plog_add_test(plogx_e2e_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/plogx_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/plogx_test_platform_${PLOG_PLATFORM}.cpp)
add_dependencies(plogx_e2e_tests plogx)
set_tests_properties(plogx_e2e_tests PROPERTIES ENVIRONMENT TZ=UTC)

if(WIN32)
  # Wine takes its zone from TZ as it starts: one run of the zone table per
  # zone.
  foreach(zone Europe/Berlin America/New_York)
    string(REPLACE "/" "_" name ${zone})
    add_test(NAME plogx_zone_${name}
             COMMAND plogx_e2e_tests --gtest_brief=1 --gtest_filter=*ZonesRules*)
    set_tests_properties(plogx_zone_${name} PROPERTIES ENVIRONMENT TZ=${zone})
  endforeach()
endif()

if(WIN32)
  # Under Wine the OEM code page follows the Unix locale: 932 for a Japanese
  # one, made by tests/recorder where the host can make it.
  plog_add_test(plogx_win32_e2e_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/plogx_win32_test.cpp)
  add_dependencies(plogx_win32_e2e_tests plogx)
  if(EXISTS ${CMAKE_BINARY_DIR}/locale/ja_JP.UTF-8)
    add_test(NAME plogx_shift_jis COMMAND plogx_win32_e2e_tests --gtest_brief=1)
    set_tests_properties(plogx_shift_jis PROPERTIES
                         ENVIRONMENT "LOCPATH=${CMAKE_BINARY_DIR}/locale;LC_ALL=ja_JP.UTF-8")
  endif()
endif()

if(NOT WIN32)
  plog_add_test(plogx_posix_e2e_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/plogx_posix_test.cpp)
  add_dependencies(plogx_posix_e2e_tests plogx)
endif()
