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
  Play play;
  play.stamp = static_cast<PackedDateTime>(local);
  play.local_time = local;
  play.utc_time = utc;
  play.seconds_to_next = seconds_to_next;
  play.stored_title = stored_title;
  return play;
}

// `play` as a listen of an input that kept its artist and title in UTF-8,
// and what else it tells (empty or -1: not known).
inline Play ListenOf(Play play, std::string_view artist, std::string_view title,
                     std::string_view album = "", int64_t length_ms = -1, int64_t played_ms = -1,
                     std::string_view player = "") {
  play.text_known = true;
  play.artist = artist;
  play.title = title;
  play.album = album;
  play.length_ms = length_ms;
  play.played_ms = played_ms;
  play.player = player;
  return play;
}

// Everything a format of type `Format` writes for `plays`, in order, with the
// titles read in `code_page`; `more` goes to the format's constructor.
template <typename Format, typename... More>
std::string Exported(const std::vector<Play>& plays, int code_page = 437, More... more) {
  TitleText text;
  EXPECT_TRUE(text.Load(code_page));
  StringSink sink;
  OutputBuffer out(sink);
  Format format(text, out, more...);
  format.Begin();
  for (const Play& play : plays) format.Add(play);
  format.End();
  out.Flush();
  EXPECT_TRUE(out.ok());
  return sink.text;
}

#endif  // PLOG_TESTS_EXPORT_EXPORTED_H_
