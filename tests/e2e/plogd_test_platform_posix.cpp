#include <sched.h>
#include <unistd.h>

#include "tests/e2e/plogd_test_platform.h"

bool IsolateStopEvents() { return geteuid() == 0 && unshare(CLONE_NEWNET) == 0; }

std::string PlayerTextBytes(const std::string& latin1) {
  std::string utf8;
  for (char byte : latin1) {
    unsigned char value = static_cast<unsigned char>(byte);
    if (value < 0x80) {
      utf8 += byte;
    } else {
      utf8 += static_cast<char>(0xC0 | value >> 6);
      utf8 += static_cast<char>(0x80 | (value & 0x3F));
    }
  }
  return utf8;
}
