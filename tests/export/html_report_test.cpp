/*
 * Checks, as text, the HTML page that HtmlReport writes. Page and PlayOn build plays, and Exported
 * runs them through the format and returns the finished page as a string. Period cuts out the
 * section of one period, since the same titles and figures can recur in several, and Has looks for
 * exact pieces of markup in it. A change to the page's tags, classes or wording therefore has to
 * be made here as well.
 */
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

// A play of `title` on the local day `year-month-day` at `hour`:00.
Play PlayOn(const char* title, int year, int month, int day, int hour = 12) {
  // Local time and UTC get the same value, so a zone has no part in the dates expected below.
  WallClockTime time = DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600;
  return PlayOf(title, time, time, 60);
}

// The part of `page` that shows the period `id`, up to the next period.
std::string Period(const std::string& page, const std::string& id) {
  // A missing period gives an empty string, in which Has finds no markup, so a check that text is
  // absent needs one beside it that other text is present. The last period runs on to the end of
  // the page.
  size_t begin = page.find("<section class=\"period\" id=\"" + id + "\">");
  if (begin == std::string::npos) return "";
  size_t end = page.find("<section class=\"period\"", begin + 1);
  return page.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(HtmlReportTest, TitlesAreTextNeverMarkup) {
  // The title holds the five characters that HTML escapes, then two bytes of code page 437: \x82
  // becomes an e with an acute accent, and the control byte \x01 a blank.
  std::string page = Page({"<script>alert('x')</script> & \"Co\" - Caf\x82\x01"});
  EXPECT_FALSE(Has(page, "<script>alert"));
  EXPECT_TRUE(Has(page,
                  "<div>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;Co&quot; - "
                  "Caf\xC3\xA9 </div></td>"));
}

TEST(HtmlReportTest, TopRowsByPlaysThenLatestPlay) {
  // At a play a minute, A is played at 10:00, 10:02 and 10:06, B at 10:01 and 10:04, C at 10:03
  // and D at 10:05. All seven lie within one hour, so a single chart label counts them.
  std::string page =
      Page({"A - one", "B - two", "A - one", "C - three", "B - two", "D - four", "A - one"});
  std::string all = Period(page, "all");
  size_t a = all.find(">A - one<"), b = all.find(">B - two<"), c = all.find(">C - three<"),
         d = all.find(">D - four<");
  ASSERT_NE(a, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_LT(b, d);  // D and C once each; D was played last
  EXPECT_LT(d, c);
  EXPECT_TRUE(Has(all,
                  "<td class=\"rank\">1</td><td class=\"name\"><div>A - one</div></td><td "
                  "class=\"count\">3</td>"));
  EXPECT_TRUE(Has(all, "<td class=\"rank\">1</td><td class=\"name\"><div>A</div></td>"));
  EXPECT_TRUE(Has(all, "<title>Mon 10:00: 7 plays</title>"));
  EXPECT_TRUE(Has(all, "<title>Dec 2026: 7 plays</title>"));
}

// The page holds plays back before it counts them, and counts a title met
// again with its artist through the title: an artist counts the same whether
// its titles are new or met again, near or a hold-back apart.
TEST(HtmlReportTest, ArtistsCountEveryPlayOfTheirTitlesNewOrMetAgain) {
  // Seven artists in turn, so plays a hold-back apart have other artists;
  // each artist's every other play a new title.
  std::vector<std::string> titles;
  // The numbers of one artist are 7 apart and so alternate between even and odd: Ar0 has new
  // titles at 0, 14, 28, 42 and 56 and its repeated one at 7, 21, 35, 49 and 63. Solo follows 9,
  // 19 and so on to 69, seven times.
  for (int i = 0; i < 70; ++i) {
    std::string artist = "Ar" + std::to_string(i % 7);
    titles.push_back(artist + (i % 2 == 0 ? " - new " + std::to_string(i) : " - again"));
    if (i % 10 == 9) titles.push_back("Solo");
  }
  std::string all = Period(Page(titles), "all");
  // 35 new titles, 7 repeated ones and Solo make 43. Solo has no artist, so the artists stay at 7.
  EXPECT_TRUE(Has(all, "<dt>Distinct titles</dt><dd>43</dd>"));
  EXPECT_TRUE(Has(all, "<dt>Distinct artists</dt><dd>7</dd>"));
  for (int artist = 0; artist < 7; ++artist) {
    SCOPED_TRACE(artist);
    EXPECT_TRUE(
        Has(all, "<div>Ar" + std::to_string(artist) + "</div></td><td class=\"count\">10</td>"));
  }
  EXPECT_TRUE(Has(all, "<div>Solo</div></td><td class=\"count\">7</td>"));
}

TEST(HtmlReportTest, AnEmptyPeriodIsAPageWithoutCharts) {
  std::string page = Page({});
  EXPECT_TRUE(Has(page, "<h1>Play history</h1>"));
  EXPECT_TRUE(Has(page, "<dt>Plays</dt><dd>0</dd>"));
  EXPECT_TRUE(Has(page, "No plays in this period."));
  EXPECT_FALSE(Has(page, "<svg"));
  EXPECT_FALSE(Has(page, "<script"));
  // The page has to be closed even when no play came between Begin and End. The closing tag and
  // its line break are 8 characters.
  EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
}

TEST(HtmlReportTest, EachYearHasItsFiguresTopRowsAndNewArtists) {
  // Old has plays in both years and New only in 2026, so 2026 counts two distinct artists but one
  // new one. The play repeated on 2025-12-30 makes that day the busiest of its year.
  std::string page = Exported<HtmlReport>({
      PlayOn("Old - a", 2025, 12, 30),
      PlayOn("Old - a", 2025, 12, 30),
      PlayOn("Old - b", 2025, 12, 31),
      PlayOn("Old - a", 2026, 1, 2),
      PlayOn("New - c", 2026, 1, 2),
      PlayOn("New - c", 2026, 1, 3, 23),
  });
  EXPECT_TRUE(Has(page, "<h1>Play history<small>2025-12-30 to 2026-01-03</small></h1>"));
  EXPECT_TRUE(Has(page,
                  "<a href=\"#all\">All time</a><a href=\"#last30\">Last 30 days</a>"
                  "<a href=\"#y2026\">2026</a><a href=\"#y2025\">2025</a>"
                  "<a href=\"#range\">Range</a>"));
  struct Case {
    const char* id;
    std::vector<std::string> parts;
  };
  const Case kCases[] = {
      {"y2025",
       {"<dt>Plays</dt><dd>3</dd>", "<dt>Days with plays</dt><dd>2</dd>",
        "<dt>Busiest day</dt><dd><span>2025-12-30</span><small>2 plays</small>",
        "<dt>Distinct titles</dt><dd>2</dd>", "<dt>New artists</dt><dd>1</dd>",
        "data-from=\"2025-01-01\" data-to=\"2025-12-31\"",
        "<td class=\"rank\">1</td><td class=\"name\"><div>Old - a</div></td>"
        "<td class=\"count\">2</td>"}},
      {"y2026",
       {"<dt>Plays</dt><dd>3</dd>", "<dt>Distinct artists</dt><dd>2</dd>",
        "<dt>New artists</dt><dd>1</dd>", "<h3>New artists of the year</h3>",
        "<td class=\"rank\">1</td><td class=\"name\"><div>New</div></td><td "
        "class=\"count\">2</td>"}},
      {"all", {"<dt>Plays</dt><dd>6</dd>", "<dt>Days with plays</dt><dd>4</dd>"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.id);
    std::string period = Period(page, c.id);
    for (const std::string& part : c.parts) EXPECT_TRUE(Has(period, part)) << part;
  }
  // Old is no new artist of 2026, whose list has New alone.
  std::string news = Period(page, "y2026");
  // Cut to the list under the heading, as Old may stand elsewhere in the year's section. Without
  // the heading, find gives npos and substr throws, so the test fails instead of passing on the
  // wrong text.
  news = news.substr(news.find("New artists of the year"));
  EXPECT_FALSE(Has(news, "<div>Old</div>"));
}

TEST(HtmlReportTest, TheLastThirtyDaysEndWithTheLastPlay) {
  std::string page = Exported<HtmlReport>({
      PlayOn("A - early", 2026, 3, 1),
      PlayOn("A - early", 2026, 3, 1),
      PlayOn("B - edge", 2026, 3, 2),  // 30 days before the last play's day: left out
      PlayOn("C - in", 2026, 3, 3),
      PlayOn("C - in", 2026, 4, 1),
      PlayOn("D - last", 2026, 4, 1),
  });
  std::string recent = Period(page, "last30");
  // The last play's day is one of the thirty: 29 days from March 3 to March 31, then April 1. The
  // span hangs on the plays and not on the clock, so the result is the same whenever the test
  // runs.
  EXPECT_TRUE(Has(recent, "<small>2026-03-03 to 2026-04-01</small>"));
  EXPECT_TRUE(Has(recent, "<dt>Plays</dt><dd>3</dd>"));
  EXPECT_TRUE(Has(recent, "<dt>Distinct titles</dt><dd>2</dd>"));
  EXPECT_TRUE(Has(recent,
                  "<td class=\"rank\">1</td><td class=\"name\"><div>C - in</div></td>"
                  "<td class=\"count\">2</td>"));
  EXPECT_FALSE(Has(recent, "edge"));
  EXPECT_FALSE(Has(recent, "early"));
}

TEST(HtmlReportTest, AlbumsAndHoursOnlyWhereThePlaysTellThem) {
  Play told = PlayOn("Band - Song", 2026, 5, 1);
  told.album = "Fi\xC3\xA8vre";
  // 1.5 hours, with 0.5 for the second play: 7200000 ms in all, shown as 2 hours.
  told.played_ms = 5400000;
  Play second = PlayOn("Band - Other", 2026, 5, 1, 14);
  second.album = "Fi\xC3\xA8vre";
  second.played_ms = 1800000;
  struct Case {
    const char* name;
    std::vector<Play> plays;
    bool albums, hours;
  };
  const Case kCases[] = {
      {"play log alone", {PlayOn("Band - Song", 2026, 5, 1)}, false, false},
      {"album and time played", {told, second}, true, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string page = Exported<HtmlReport>(c.plays);
    std::string all = Period(page, "all");
    // Comparing with the flag checks both ways: the part must be there when the plays tell it and
    // absent when they do not.
    EXPECT_EQ(Has(all, "<h3>Top albums</h3>"), c.albums);
    EXPECT_EQ(Has(all, "<dt>Hours listened</dt><dd>2</dd>"), c.hours);
    EXPECT_EQ(Has(Period(page, "y2026"), "<dt>Hours listened</dt><dd>2</dd>"), c.hours);
    // Neither play sets its artist field, so Band has to come from the stored title, before the
    // dash.
    EXPECT_EQ(Has(all,
                  "<div>Fi\xC3\xA8vre <span class=\"none\">by Band</span></div></td>"
                  "<td class=\"count\">2</td>"),
              c.albums);
    EXPECT_EQ(Has(page, "\"ms\":[7200000]"), c.hours);
  }
}

TEST(HtmlReportTest, AListenShowsThePlayersTextAndARecordOfItCountsWithIt) {
  Play listen = PlayOn("Bj\x94rk - J\xa2ga ?", 2026, 5, 1);
  listen.text_known = true;
  listen.artist = "Bj\xC3\xB6rk";
  listen.title = "J\xC3\xB3ga \xE2\x98\x83";
  listen.album = "Homogenic";
  // The record goes in before the listen, so the page has to show a play it already has with text
  // that a later one brings. The two meet by their equal stored bytes.
  std::string page = Exported<HtmlReport>({PlayOn("Bj\x94rk - J\xa2ga ?", 2026, 4, 30), listen});
  std::string all = Period(page, "all");
  EXPECT_TRUE(Has(all,
                  "<div>Bj\xC3\xB6rk - J\xC3\xB3ga \xE2\x98\x83</div></td>"
                  "<td class=\"count\">2</td>"));
  EXPECT_TRUE(Has(all, "<div>Bj\xC3\xB6rk</div></td><td class=\"count\">2</td>"));
  EXPECT_TRUE(Has(all, "<div>Homogenic <span class=\"none\">by Bj\xC3\xB6rk</span></div>"));
  // One title serves both plays, hence 0 twice in seq. In album the record, which names none, has
  // 0 and the listen 1.
  EXPECT_TRUE(Has(page,
                  "{\"titles\":[\"J\xC3\xB3ga \xE2\x98\x83\"],\"by\":\"1\","
                  "\"artists\":[\"Bj\xC3\xB6rk\"],\"albums\":[[\"Homogenic\",\"Bj\xC3\xB6rk\"]],"
                  "\"seq\":\"00\",\"album\":\"01\""));
}

}  // namespace
