// The bytes an export format writes for a list of plays, for the formats'
// own tests.
#ifndef PLOG_TESTS_EXPORT_EXPORTED_H_
#define PLOG_TESTS_EXPORT_EXPORTED_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_format.h"
#include "tests/export/export_fakes.h"

// A play of `stored_title` at the local time `local` and the UTC moment `utc`.
inline Play PlayOf(std::string_view stored_title, WallClockTime local = 0, int64_t utc = 0,
                   int64_t seconds_to_next = -1) {
  return Play{
      static_cast<PackedDateTime>(local), local, utc, seconds_to_next, stored_title, {}, -1};
}

// Everything a format of type `Format` writes for `plays`, in order, with the
// titles read in `code_page`.
template <typename Format>
std::string Exported(const std::vector<Play>& plays, int code_page = 437) {
  TitleText text;
  EXPECT_TRUE(text.Load(code_page));
  StringSink sink;
  OutputBuffer out(sink);
  Format format(text, out);
  format.Begin();
  for (const Play& play : plays) format.Add(play);
  format.End();
  out.Flush();
  EXPECT_TRUE(out.ok());
  return sink.text;
}

#endif  // PLOG_TESTS_EXPORT_EXPORTED_H_
