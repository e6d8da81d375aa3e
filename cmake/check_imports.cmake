# Fails unless each .exe in BIN imports only Windows system DLLs: libgcc,
# libstdc++ and the thread library are linked into every program, so that a
# program runs on a machine that has none of them.
#   cmake -DOBJDUMP=<objdump> -DBIN=<bin folder> -P cmake/check_imports.cmake
cmake_minimum_required(VERSION 3.25)
set(system_dlls
    advapi32 bcrypt comctl32 comdlg32 crypt32 gdi32 imm32 kernel32 msvcrt ntdll ole32 oleaut32
    psapi rpcrt4 shell32 shlwapi user32 userenv version winmm ws2_32)

file(GLOB programs ${BIN}/*.exe)
if(NOT programs)
  message(FATAL_ERROR "no .exe in ${BIN}")
endif()
set(foreign "")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} could not read ${program}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REPLACE "DLL Name: " "" dll "${line}")
    list(APPEND names ${dll})
    string(TOLOWER "${dll}" key)
    string(REGEX REPLACE "\\.dll$" "" key "${key}")
    if(NOT key IN_LIST system_dlls)
      list(APPEND foreign "${dll} (${program})")
    endif()
  endforeach()
  get_filename_component(short ${program} NAME)
  list(JOIN names " " names)
  message(STATUS "${short}: ${names}")
endforeach()
if(foreign)
  list(JOIN foreign ", " foreign)
  message(FATAL_ERROR "imports beyond the Windows system DLLs: ${foreign}")
endif()
