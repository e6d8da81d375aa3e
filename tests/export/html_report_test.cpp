#include "export/html_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/export/exported.h"

namespace {

// The page of plays of `titles`, one a minute from 2026-12-21 (a Monday) 10:00.
std::string Page(const std::vector<std::string>& titles) {
  std::vector<Play> plays;
  WallClockTime time = 1797847200;
  for (const std::string& title : titles) {
    plays.push_back(PlayOf(title, time, time, 60));
    time += 60;
  }
  return Exported<HtmlReport>(plays);
}

TEST(HtmlReportTest, TitlesAreTextNeverMarkup) {
  std::string page = Page({"<script>alert('x')</script> & \"Co\" - Caf\x82\x01"});
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;Co&quot; - "
                      "Caf\xC3\xA9 </td>"),
            std::string::npos);
}

TEST(HtmlReportTest, TopRowsByPlaysThenLatestPlay) {
  std::string page =
      Page({"A - one", "B - two", "A - one", "C - three", "B - two", "D - four", "A - one"});
  size_t a = page.find(">A - one<"), b = page.find(">B - two<"), c = page.find(">C - three<"),
         d = page.find(">D - four<");
  ASSERT_NE(a, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_LT(b, d);  // D and C once each; D was played last
  EXPECT_LT(d, c);
  EXPECT_NE(page.find("<td class=\"rank\">1</td><td class=\"name\">A - one</td><td "
                      "class=\"count\">3</td>"),
            std::string::npos);
  EXPECT_NE(page.find("<td class=\"rank\">1</td><td class=\"name\">A</td>"), std::string::npos);
  EXPECT_NE(page.find("<title>Mon 10:00: 7 plays</title>"), std::string::npos);
  EXPECT_NE(page.find("<title>Dec 2026: 7 plays</title>"), std::string::npos);
}

TEST(HtmlReportTest, AnEmptyPeriodIsAPageWithoutCharts) {
  std::string page = Page({});
  EXPECT_NE(page.find("<dt>Plays</dt><dd>0</dd>"), std::string::npos);
  EXPECT_NE(page.find("No plays in this period."), std::string::npos);
  EXPECT_EQ(page.find("<svg"), std::string::npos);
  EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
}

}  // namespace
