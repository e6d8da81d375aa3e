/*
 * Feeds word lists to ParseExportOptions and checks the ParsedOptions that come back: ok with the
 * options filled in, or not ok with an error text. The first test gives values in both spellings,
 * the second relies on the defaults, and the third walks a table of refusals. No files or streams
 * are involved.
 */
#include "export/export_options.h"

#include <gtest/gtest.h>

namespace {

TEST(ExportOptionsTest, ReadsEveryOption) {
  ParsedOptions parsed =
      ParseExportOptions({"--format", "scrobbler", "--from=2026-01-01", "--to", "2026-12-31",
                          "--min-seconds", "30", "--code-page=866", "-o", "out.log", "play.log"});
  ASSERT_TRUE(parsed.ok) << parsed.error;
  const ExportOptions& o = parsed.options;
  EXPECT_EQ(o.action, ExportAction::Export);
  EXPECT_EQ(o.format, FormatKind::Scrobbler);
  // Days count from 1970-01-01: 56 years of 365 days and 14 leap days make 20454, and 364 more
  // reach 2026-12-31.
  EXPECT_EQ(o.from_day, 20454);
  EXPECT_EQ(o.to_day, 20818);
  EXPECT_EQ(o.min_seconds, 30);
  EXPECT_EQ(o.code_page, 866);
  EXPECT_EQ(o.output, "out.log");
  EXPECT_EQ(o.play_log, "play.log");
}

TEST(ExportOptionsTest, DefaultsAndNamesThatLookLikeOptions) {
  ParsedOptions parsed = ParseExportOptions({"--", "-play.log"});
  ASSERT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.options.format, FormatKind::Csv);
  EXPECT_FALSE(parsed.options.from_day || parsed.options.to_day || parsed.options.code_page);
  EXPECT_EQ(parsed.options.min_seconds, 0);
  EXPECT_EQ(parsed.options.output, "");
  EXPECT_EQ(parsed.options.play_log, "-play.log");
  EXPECT_EQ(ParseExportOptions({"--version"}).options.action, ExportAction::Version);
  // --help wins over the unknown --bogus behind it.
  EXPECT_EQ(ParseExportOptions({"x", "--help", "--bogus"}).options.action, ExportAction::Help);
}

TEST(ExportOptionsTest, RefusesWhatIsNoValue) {
  // 2147483648 is one more than a signed 32-bit number holds, 65536 one more than 16 bits hold;
  // the last case has good dates in reversed order.
  const std::vector<std::string> kCases[] = {
      {"--from", "2026-1-01", "l"},
      {"--from", "1979-12-31", "l"},
      {"--to", "2108-01-01", "l"},
      {"--to", "2026-13-01", "l"},
      {"--from", "2026-01-01x", "l"},
      {"--min-seconds", "1e3", "l"},
      {"--min-seconds", "2147483648", "l"},
      {"--code-page", "0", "l"},
      {"--code-page", "65536", "l"},
      {"--format", "CSV", "l"},
      {"--format"},
      {"-x", "l"},
      {"-o=", "l"},
      {"--from", "2026-02-01", "--to", "2026-01-31", "l"},
  };
  for (const auto& words : kCases) {
    SCOPED_TRACE(words[0] + " " + (words.size() > 1 ? words[1] : ""));
    ParsedOptions parsed = ParseExportOptions(words);
    EXPECT_FALSE(parsed.ok);
    EXPECT_FALSE(parsed.error.empty());
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
  }
}

}  // namespace
