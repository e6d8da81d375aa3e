/*
 * Works through TZ and file modes, both of which stay changed after the call returns.
 */
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/plogx_test_platform.h"

bool ProgramsRunInTimeZone(const std::string& zone) {
  // The C library reads a zone it lacks as UTC.
  const char* folder = getenv("TZDIR");
  std::string rules = std::string(folder != nullptr ? folder : "/usr/share/zoneinfo") + "/" + zone;
  // UTC needs no rules file, as the fallback gives the same time; Asia/Tokyo needs a readable
  // /usr/share/zoneinfo/Asia/Tokyo, unless TZDIR names another folder.
  if (zone != "UTC" && access(rules.c_str(), R_OK) != 0) return false;
  return setenv("TZ", zone.c_str(), 1) == 0;
}

std::string NullDeviceName() { return "/dev/null"; }

bool IsCharacterDevice(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

bool MakeReadOnly(const std::string& name) { return chmod(name.c_str(), 0444) == 0; }

void MakeWritable(const std::string& name) { chmod(name.c_str(), 0644); }
