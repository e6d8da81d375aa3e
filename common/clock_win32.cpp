#include <windows.h>

#include "common/clock.h"

namespace {

class Win32Clock : public Clock {
 public:
  DateTimeParts Now() override {
    SYSTEMTIME local;
    GetLocalTime(&local);
    DateTimeParts parts;
    parts.year = local.wYear;
    parts.month = local.wMonth;
    parts.day = local.wDay;
    parts.hour = local.wHour;
    parts.minute = local.wMinute;
    parts.second = local.wSecond;
    return parts;
  }
};

}  // namespace

Clock& PlatformClock() {
  static Win32Clock clock;
  return clock;
}
