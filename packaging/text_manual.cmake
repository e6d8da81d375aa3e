# Formats a manual page as plain text with CR LF line ends, for the Windows zip:
#   cmake -DGROFF=... -DPAGE=plogd.1 -DOUT=plogd.txt -P text_manual.cmake
# Plain ASCII, no bold or underline by overstriking, so that Notepad shows it.
execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou ${PAGE}
                OUTPUT_VARIABLE text RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "groff cannot format ${PAGE}: ${errors}")
endif()
string(REGEX REPLACE "\n+$" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
