/*
 * Joins the program's name and the PLOG_VERSION literal into one line.
 */
#include "common/version_option.h"

#include "common/version.h"

std::string VersionLine(std::string_view program) {
  std::string line(program);
  line += " " PLOG_VERSION "\n";
  return line;
}
