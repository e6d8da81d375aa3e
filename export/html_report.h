// The page of the play history: one self-contained HTML file, made to be
// opened from disk with nothing fetched (inline CSS, SVG and script, no font
// from elsewhere). It follows the system's light or dark scheme and reads on
// a phone's width.
//
// Its headline names the period of the plays. A period is shown at a time,
// picked on the page: all time (the figures, plays per month, the top titles,
// artists and albums, plays by weekday and hour), the last 30 days up to the
// last play, each year (its figures with the new artists and the busiest day,
// a calendar of its days, its top lists and its new artists), and a range of
// days chosen on the page (its figures, calendar and top lists counted by the
// script from the plays per day and every play's title, export/range_plays.h).
// Albums are shown where the plays tell them, hours listened where they tell
// how long they played; a listen that kept its artist and title as the player
// gave them shows that text (export/shown_names.h).
//
// Memory: one counter per distinct title (with its number and its artist's
// key beside it), artist and album, the plays of the last 30 days, and three
// bytes a play for the range's top lists.
#ifndef PLOG_EXPORT_HTML_REPORT_H_
#define PLOG_EXPORT_HTML_REPORT_H_

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_format.h"
#include "export/play_counts.h"
#include "export/range_plays.h"
#include "export/shown_names.h"
#include "tally/hold_back.h"

class HtmlReport : public ExportFormat {
 public:
  static constexpr size_t kTopRows = PlayCounts::kTopRows;
  static constexpr int kRecentDays = 30;
  // What every page begins with: its head up to the generator's name.
  static const std::string_view kOpening;

  HtmlReport(const TitleText& text, OutputBuffer& out)
      : text_(text), names_(text), out_(out), titles_(/*tagged=*/true) {}

  void Add(const Play& play) override;
  void End() override;

 private:
  // A play held back before its title and artist are counted. A title met
  // before counts its artist through its tag (the artist's key + 1); only a
  // title that looks new has its artist's bytes hashed and looked up.
  struct Held {
    HeldTitle title;
    PlayCounts::Ref seen;  // the key the title's slot pointed to, kNoItem: none yet
    uint32_t artist_hash;  // once hashed
    bool artist_hashed;
    uint8_t artist_length;  // the artist is the title's first bytes; 0: none
    int16_t year;
    int32_t day;
    PackedDateTime stamp;
    PlayCounts::Ref album;
  };
  // A play of the last 30 days, as counted.
  struct Recent {
    int32_t day;
    PackedDateTime stamp;
    PlayCounts::Ref title, artist, album;
  };
  // The figures of a period of days, first to last.
  struct Period {
    int32_t first_day, last_day;
    int64_t plays = 0, days = 0, ms = 0;
    bool ms_known = false;
    int32_t busiest_day = -1;
  };

  void Count(Held& play);
  // Hashes the play's artist and asks for its slot.
  void HashArtist(Held& play);
  Period PeriodOf(int32_t first_day, int32_t last_day) const;
  void WriteFigure(const char* name, const std::string& value);
  void WritePeriodFigures(const Period& period);
  void WriteAllTime();
  void WriteRecent();
  void WriteYear(int year);
  void WriteMonthChart();
  enum class Keys { Titles, Artists, Albums };
  void WriteTopList(const char* heading, const std::vector<CountedKey>& rows, Keys keys);
  void WriteTopLists(const std::vector<CountedKey>& titles, const std::vector<CountedKey>& artists,
                     const std::vector<CountedKey>& albums);
  void WriteHeatMap();
  void WriteDays();
  void AppendShown(Keys keys, std::string_view key);
  int32_t PlaysOn(int32_t day) const;

  const TitleText& text_;
  ShownNames names_;
  OutputBuffer& out_;
  int64_t plays_ = 0;
  WallClockTime first_ = 0;
  WallClockTime last_ = 0;
  PlayCounts titles_;
  PlayCounts artists_;
  PlayCounts albums_;
  HoldBack<Held> held_;
  std::map<int64_t, int64_t> months_;  // year * 12 + month - 1 -> plays
  // The local day of the last play added, and what it is.
  struct Day {
    int32_t day;
    int year;
    int weekday;
    int64_t* month_plays;
  } day_ = {};
  // Plays a local day, from 1980-01-01 (day 3652 since 1970), where stamps begin.
  static constexpr int32_t kFirstDay = 3652;
  std::vector<int32_t> day_plays_;
  std::vector<int64_t> day_ms_;  // milliseconds played a day, where known
  std::deque<Recent> recent_;    // the plays within 30 days of the latest
  int32_t latest_day_ = 0;
  int64_t heat_[7][24] = {};  // Monday first, hour of the local time
  RangePlays range_;
  std::string utf8_;
};

#endif  // PLOG_EXPORT_HTML_REPORT_H_
