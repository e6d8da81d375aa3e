# End-to-end tests of plogd against the stand-in player (tools/). They need an
# X display, also under Wine; scripts/test gives them one.
add_library(plogd_e2e_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/plogd_test_platform_${PLOG_PLATFORM}.cpp)
target_link_libraries(plogd_e2e_support PUBLIC plog_test_support)

plog_add_test(plogd_e2e_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/plogd_test.cpp
  LIBS plogd_e2e_support plog_recorder)
add_dependencies(plogd_e2e_tests plogd stand_in_player)
# Each test program has a stop event of its own on Linux, but all share the X
# display, where a recorder of one would read another's player window; under
# Wine they share one prefix and so one event name too.
# The code pages follow the locale's name: an English one gives 1252 and 437.
set_tests_properties(plogd_e2e_tests PROPERTIES RESOURCE_LOCK plogd_stop_event
                                                ENVIRONMENT "LANG=en_US.UTF-8;LC_ALL=;LC_CTYPE=")

if(NOT WIN32)
  plog_add_test(plogd_posix_e2e_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/plogd_posix_test.cpp
    LIBS plogd_e2e_support)
  add_dependencies(plogd_posix_e2e_tests plogd stand_in_player send_stop_datagram)
  set_tests_properties(plogd_posix_e2e_tests PROPERTIES RESOURCE_LOCK plogd_stop_event)
endif()

if(NOT WIN32)
  # The MPRIS source: each test starts a session bus and the players of its own.
  plog_add_test(plogd_mpris_e2e_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/plogd_mpris_test.cpp
    LIBS plogd_e2e_support)
  add_dependencies(plogd_mpris_e2e_tests plogd stand_in_mpris_player)
  set_tests_properties(plogd_mpris_e2e_tests PROPERTIES RESOURCE_LOCK plogd_stop_event)
endif()

if(NOT WIN32)
  plog_add_test(plogd_telling_e2e_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/plogd_telling_posix_test.cpp
    LIBS plogd_e2e_support)
  add_dependencies(plogd_telling_e2e_tests plogd stand_in_player)
  set_tests_properties(plogd_telling_e2e_tests PROPERTIES RESOURCE_LOCK plogd_stop_event)
endif()

# The Linux recorder against a Windows player under Wine: the Win32 stand-in
# player, built with the cross compiler where there is one, runs as winamp.exe.
if(NOT WIN32)
  find_program(PLOG_MINGW_CXX i686-w64-mingw32-g++)
  find_program(PLOG_WINE wine)
  if(PLOG_MINGW_CXX AND PLOG_WINE)
    set(win32_stand_in ${CMAKE_BINARY_DIR}/bin/stand_in_player_win32.exe)
    add_custom_command(OUTPUT ${win32_stand_in}
      COMMAND ${PLOG_MINGW_CXX} -std=c++20 -O2 -static -o ${win32_stand_in}
              ${PROJECT_SOURCE_DIR}/tools/stand_in_player_win32.cpp
      DEPENDS ${PROJECT_SOURCE_DIR}/tools/stand_in_player_win32.cpp
      COMMENT "Building the Win32 stand-in player for the Wine player test")
    add_custom_target(stand_in_player_win32 ALL DEPENDS ${win32_stand_in})
    plog_add_test(plogd_wine_player_e2e_tests
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/plogd_wine_player_posix_test.cpp
      LIBS plogd_e2e_support)
    target_compile_definitions(plogd_wine_player_e2e_tests PRIVATE
      PLOG_WIN32_STAND_IN="${win32_stand_in}"
      PLOG_WINE_RUN="${PROJECT_SOURCE_DIR}/cmake/wine-run"
      PLOG_WINE_PREFIX="${CMAKE_BINARY_DIR}/wine-prefix")
    add_dependencies(plogd_wine_player_e2e_tests plogd stand_in_player_win32)
    set_tests_properties(plogd_wine_player_e2e_tests PROPERTIES RESOURCE_LOCK plogd_stop_event)
  endif()
endif()
