# End-to-end tests of plogd against the stand-in player (tools/). They need an
# X display, also under Wine; scripts/test gives them one.
add_library(plogd_e2e_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/plogd_test_platform_${PLOG_PLATFORM}.cpp)
target_link_libraries(plogd_e2e_support PUBLIC plog_test_support)
target_precompile_headers(plogd_e2e_support REUSE_FROM plog_test_support)

# One end-to-end test program of the recorder, run in an English UTF-8 locale
# whatever the user's: the code pages follow the locale's name, and an English
# one gives 1252 and 437, also to Wine, which the titles in the tests assume.
# SHARES_DISPLAY: the program's recorders read windows on the shared X display,
# where a recorder of one program would read another's player window; under
# Wine the programs share one prefix and so one stop event name too. Each
# program has a stop socket of its own on Linux.
# SECONDS: about how long the program runs on two cores; CTest starts the
# longest first when it has not timed them yet (a fresh build folder), so that
# the suite is not left waiting for one that started last.
function(plogd_add_e2e_test name)
  cmake_parse_arguments(ARG "SHARES_DISPLAY" "SECONDS" "SOURCES;LIBS;NEEDS" ${ARGN})
  plog_add_test(${name} SOURCES ${ARG_SOURCES} LIBS plogd_e2e_support ${ARG_LIBS})
  add_dependencies(${name} plogd ${ARG_NEEDS})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "LANG=en_US.UTF-8;LC_ALL=;LC_CTYPE=")
  if(ARG_SHARES_DISPLAY)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK plogd_stop_event)
  endif()
  if(ARG_SECONDS)
    set_tests_properties(${name} PROPERTIES COST ${ARG_SECONDS})
  endif()
endfunction()

if(WIN32)
  set(plogd_e2e_seconds 190)  # each program under Wine starts in about half a second
else()
  set(plogd_e2e_seconds 95)
endif()
plogd_add_e2e_test(plogd_e2e_tests SHARES_DISPLAY SECONDS ${plogd_e2e_seconds}
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/plogd_test.cpp LIBS plog_recorder NEEDS stand_in_player)

if(WIN32)
  plogd_add_e2e_test(plogd_win32_e2e_tests SHARES_DISPLAY
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/plogd_win32_test.cpp NEEDS stand_in_player)
endif()

if(NOT WIN32)
  plogd_add_e2e_test(plogd_posix_e2e_tests SHARES_DISPLAY SECONDS 25
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/plogd_posix_test.cpp
    NEEDS stand_in_player send_stop_datagram)
  plogd_add_e2e_test(plogd_telling_e2e_tests SHARES_DISPLAY
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/plogd_telling_posix_test.cpp NEEDS stand_in_player)
  # The MPRIS source alone, each test with a session bus, a runtime folder and
  # players of its own: its recorders read no window and its players show none.
  plogd_add_e2e_test(plogd_mpris_e2e_tests SECONDS 85
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/plogd_mpris_test.cpp NEEDS stand_in_mpris_player)
  plogd_add_e2e_test(plogd_crash_loop_e2e_tests SECONDS 120
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/plogd_crash_loop_posix_test.cpp NEEDS stand_in_mpris_player)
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
    plogd_add_e2e_test(plogd_wine_player_e2e_tests SHARES_DISPLAY SECONDS 20
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/plogd_wine_player_posix_test.cpp
      NEEDS stand_in_player_win32)
    target_compile_definitions(plogd_wine_player_e2e_tests PRIVATE
      PLOG_WIN32_STAND_IN="${win32_stand_in}"
      PLOG_WINE_RUN="${PROJECT_SOURCE_DIR}/cmake/wine-run"
      PLOG_WINE_PREFIX="${CMAKE_BINARY_DIR}/wine-prefix")
  endif()
endif()
