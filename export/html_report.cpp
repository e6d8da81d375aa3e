/*
 * Gathers plays into counts and writes them at the end as one HTML page with figures, charts, top
 * lists and a range of days. Add updates the counts by day, month and hour at once, but puts the
 * title in held_ so that its table entries can be fetched ahead of use; Count later takes the held
 * play into the title and artist tables, range_ and recent_. End first counts what is still held,
 * then closes the tables and writes the sections through out_. The sections read only finished
 * counts, so no play may be added after End.
 */
#include "export/html_report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "export/page_assets.h"

namespace {

constexpr char kWeekdays[7][4] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// 1234567 as "1,234,567".
std::string Grouped(int64_t value) {
  std::string digits = std::to_string(value);
  std::string out;
  // The first group takes what is left over from groups of three, or a full three when nothing is:
  // 123456 begins with "123", not with an empty group and a comma. The value must not be negative,
  // as a sign would be counted as a digit.
  size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  out.append(digits, 0, first);
  for (size_t i = first; i < digits.size(); i += 3) {
    out.push_back(',');
    out.append(digits, i, 3);
  }
  return out;
}

std::string DateOf(int64_t day) {
  std::string text;
  AppendIsoDate(day * kSecondsPerDay, &text);
  return text;
}

std::string ShownTime(WallClockTime time) {
  std::string text;
  // Characters 0 to 9 are the date and 11 to 15 the hours and minutes; the sign between them and
  // the seconds are dropped.
  AppendIsoTime(time, &text);
  // Date and time each kept on one line.
  return "<span>" + text.substr(0, 10) + "</span> <span>" + text.substr(11, 5) + "</span>";
}

// Adding half an hour before the division rounds to the nearest hour: 1800000 ms give 1, 1799999
// ms give 0.
std::string Hours(int64_t ms) { return Grouped((ms + 1800000) / 3600000); }

// A round step for an axis from 0 to `top`, about five lines.
int64_t AxisStep(int64_t top) {
  // Finds the first of 1, 2, 5, 10, 20, 50 and so on whose five steps reach `top`: 23 gives 5 and
  // 37 gives 10. A `top` of 0 gives 1, so callers can divide by the step.
  int64_t step = 1;
  while (step * 5 < top) {
    if (step * 2 * 5 >= top) return step * 2;
    if (step * 5 * 5 >= top) return step * 5;
    step *= 10;
  }
  return step;
}

void AppendEscaped(std::string_view utf8, std::string* out) {
  // Both kinds of quotes are replaced too, so the result also fits inside an attribute. The cast
  // to uint8_t below matters where char is signed: the bytes of a UTF-8 sequence would be negative
  // there and turn into blanks.
  for (char c : utf8) {
    switch (c) {
      case '&': out->append("&amp;"); break;
      case '<': out->append("&lt;"); break;
      case '>': out->append("&gt;"); break;
      case '"': out->append("&quot;"); break;
      case '\'': out->append("&#39;"); break;
      default:
        // Control characters would make the page invalid; a blank shows them.
        out->push_back(static_cast<uint8_t>(c) < 0x20 || c == 0x7F ? ' ' : c);
    }
  }
}

// Labels along an axis at `at` (0 to 1), each kept where it stays clear of
// the one before: at least `gap` of the axis apart, which leaves room for
// "2024" or "Sep" at 12 pixels on an axis 300 pixels long.
struct AxisLabel {
  double at;
  std::string text;
};
void AppendAxis(const std::vector<AxisLabel>& labels, double gap, std::string* out) {
  out->append("<div class=\"axis\">");
  // A negative place means that no label has been put down yet, so the first one is kept wherever
  // it stands.
  double last = -1;
  char piece[96];
  for (const AxisLabel& label : labels) {
    if (last >= 0 && label.at - last < gap) continue;
    // A label this near the end is set wholly to the left of its place and needs half a gap more
    // room. With a gap of 0.14, one at 0.95 after one at 0.80 passes the check above but is
    // dropped here, as 0.20 is less than 0.21.
    if (label.at > 1 - gap / 2 && last >= 0 && 1 - last < gap * 1.5) continue;
    last = label.at;
    // The first label starts at its place; the others are centred on it,
    // the last one kept inside the axis.
    const char* shift = label.at < gap / 2 ? "0" : label.at > 1 - gap / 2 ? "-100%" : "-50%";
    snprintf(piece, sizeof(piece), "<span style=\"left:%.2f%%;transform:translateX(%s)\">",
             label.at * 100, shift);
    out->append(piece).append(label.text).append("</span>");
  }
  out->append("</div>\n");
}

// The gap between labels of the month axis (a 12-pixel label of five
// characters on the plot of a 390-pixel window).
constexpr double kLabelGap = 0.14;

// The opening ends after the generator's name, before the version: a page of
// another version is an export of plogx too.
constexpr std::string_view kGenerator = "content=\"plogx ";

}  // namespace

const std::string_view HtmlReport::kOpening = [] {
  // kPageHead has to contain kGenerator: otherwise the sum would wrap round and leave an opening
  // of just 14 bytes. It also has to be initialised before this constant is.
  return kPageHead.substr(0, kPageHead.find(kGenerator) + kGenerator.size());
}();

void HtmlReport::Add(const Play& play) {
  WallClockTime time = play.local_time;
  // Both ends are compared for each play, because local times can step back while the plays
  // advance in UTC.
  if (plays_ == 0 || time < first_) first_ = time;
  if (plays_ == 0 || time > last_) last_ = time;
  ++plays_;
  int32_t day = static_cast<int32_t>(time / kSecondsPerDay);  // stamps begin in 1980
  // Most plays fall on the day of the play before.
  if (day != day_.day || plays_ == 1) {
    // The month's key is year * 12 + month - 1, so March 2024 is 24290 and neighbouring months
    // differ by 1, over a new year too. day_ keeps a pointer to the month's count between plays,
    // so months_ must be a container whose elements stay in place as it grows, as those of
    // std::map do. The test for the first play fills day_ whatever it held before.
    DateTimeParts civil = CivilFromTime(time);
    day_ = {day, civil.year, WeekdayOf(time), &months_[int64_t{civil.year} * 12 + civil.month - 1]};
  }
  ++*day_.month_plays;
  int hour = static_cast<int>(time % kSecondsPerDay / 3600);
  // The index needs a day that is not before kFirstDay, since a negative difference would become a
  // huge unsigned number.
  size_t at = static_cast<size_t>(day - kFirstDay);
  // Grows by 4096 days, about eleven years, past the day needed, so that resizing is rare; new
  // days start at 0.
  if (at >= day_plays_.size()) day_plays_.resize(at + 4096);
  ++day_plays_[at];
  // A negative played_ms means that the length is not known. day_ms_ stays empty until the first
  // known length, and PeriodOf and WriteDays take an empty one as "no lengths at all".
  if (play.played_ms >= 0) {
    if (at >= day_ms_.size()) day_ms_.resize(at + 4096);
    day_ms_[at] += play.played_ms;
  }
  ++heat_[day_.weekday][hour];
  latest_day_ = std::max(latest_day_, day);

  // The callback passes the play that leaves the hold-back to Count, so titles are counted later
  // than the day counts above. Everything Count reads is set anew below; artist_hash is the
  // exception, and artist_hashed guards it.
  Held& held = held_.Take([this](Held& oldest) { Count(oldest); });
  held.title.Set(play.stored_title, titles_.HashOf(play.stored_title));
  TitleParts parts = SplitTitle(play.stored_title);
  if (play.text_known) names_.Remember(play, parts);
  // Only the length is kept, because HashArtist and Count cut the artist from the front of the
  // held title again. That needs the artist to be the title's beginning and at most 255 bytes
  // long.
  held.artist_length = static_cast<uint8_t>(parts.artist.size());
  held.seen = TitleIndex::kNoItem;
  held.artist_hashed = false;
  held.year = static_cast<int16_t>(day_.year);
  held.day = day;
  held.stamp = play.stamp;
  held.album = TitleIndex::kNoItem;
  if (!play.album.empty()) {
    // The artist is part of the key, so albums of one name by two artists are counted apart. The
    // album gives at most 128 bytes and the whole key stays within 255: after a full album name
    // and the separator, 126 bytes are left for the artist. AppendShown splits the key again.
    std::string key(play.album.substr(0, 128));
    key.push_back(ShownNames::kAlbumArtist);
    key.append(parts.artist.substr(0, 255 - key.size()));
    // Albums are counted at once and not held back; the play carries only the album's number on to
    // Count.
    held.album = albums_.Count(key, play.stamp, day_.year);
  }
  titles_.FetchSlot(held.title.hash);
  // Half the hold-back ago the title's slot has come: ask for its item, and
  // for a title that looks new, its artist's slot.
  if (Held* back = held_.HalfWay()) {
    // `seen` is only a hint for fetching. A play still held before this one may add the same title
    // in the meantime, so Count looks the title up again and never relies on it.
    back->seen = titles_.FetchItem(back->title.hash);
    if (back->seen == TitleIndex::kNoItem && back->artist_length > 0) HashArtist(*back);
  }
  // A quarter of it later the title's item has come, with its artist's key.
  if (Held* back = held_.Back(HoldBack<Held>::kAhead * 3 / 4)) {
    if (back->artist_hashed) {
      artists_.FetchItem(back->artist_hash);
    } else if (back->seen != TitleIndex::kNoItem) {
      // A title's tag is its artist's number plus 1, and 0 means no artist, hence the test and the
      // subtraction.
      if (uint32_t artist = titles_.Tag(back->seen); artist != 0) artists_.FetchKey(artist - 1);
    }
  }
}

void HtmlReport::HashArtist(Held& play) {
  // The hash is worked out once and kept with the play, so that Count need not do it again; the
  // artist's slot is asked for now to be at hand by then.
  play.artist_hash = artists_.HashOf(play.title.view().substr(0, play.artist_length));
  play.artist_hashed = true;
  artists_.FetchSlot(play.artist_hash);
}

void HtmlReport::Count(Held& play) {
  std::string_view title = play.title.view();
  // Read before titles_.Count runs in the next statement: a table that has grown afterwards is
  // what shows the title to be new.
  size_t known_titles = titles_.size();
  Recent recent{play.day, play.stamp, titles_.Count(title, play.title.hash, play.stamp, play.year),
                TitleIndex::kNoItem, play.album};
  bool new_title = titles_.size() > known_titles;
  if (!new_title) {
    // kNoItem + 1 wraps to 0, which stands for none.
    recent.artist = titles_.Tag(recent.title) - 1;
    // The artist of a known title comes from its tag, which saves splitting, hashing and looking
    // up the artist once more.
    if (recent.artist != TitleIndex::kNoItem) {
      artists_.CountAgain(recent.artist, play.stamp, play.year);
    }
  } else if (play.artist_length > 0) {
    // Not hashed yet when the title looked known half way, or when End empties the hold-back
    // before the play got that far.
    if (!play.artist_hashed) HashArtist(play);
    recent.artist = artists_.Count(title.substr(0, play.artist_length), play.artist_hash,
                                   play.stamp, play.year);
    // Stored once, when the title is new; every later play of the title finds its artist through
    // this tag.
    titles_.SetTag(recent.title, recent.artist + 1);
  }
  // Done before the early return below, since range_ takes every counted play and recent_ only
  // those of the last days.
  range_.Add(titles_.NumberOf(recent.title), play.album, play.day, play.stamp);
  // latest_day_ may already come from a play added after this one. With kRecentDays at 30 and a
  // latest day of 19800, days 19771 to 19800 are kept.
  if (play.day <= latest_day_ - kRecentDays) return;
  // The play just added is inside the window, so the loop below stops at it at the latest and
  // never meets an empty list. It drops from the front only: an old day behind a newer one stays,
  // and WriteRecent passes over it.
  recent_.push_back(recent);
  while (recent_.front().day <= latest_day_ - kRecentDays) recent_.pop_front();
}

int32_t HtmlReport::PlaysOn(int32_t day) const {
  // A day before kFirstDay becomes a huge index and so counts 0, like one past the end.
  size_t at = static_cast<size_t>(day - kFirstDay);
  return at < day_plays_.size() ? day_plays_[at] : 0;
}

HtmlReport::Period HtmlReport::PeriodOf(int32_t first_day, int32_t last_day) const {
  Period period{first_day, last_day};
  // Both ends belong to the period, and they may lie outside the days counted, as the rest of a
  // running year does.
  for (int32_t day = first_day; day <= last_day; ++day) {
    int32_t plays = PlaysOn(day);
    if (plays == 0) continue;
    period.plays += plays;
    ++period.days;
    // Only a larger count replaces the day held, so of equal days the earliest is named; a
    // negative day means none yet.
    if (period.busiest_day < 0 || plays > PlaysOn(period.busiest_day)) period.busiest_day = day;
    size_t at = static_cast<size_t>(day - kFirstDay);
    if (at < day_ms_.size()) period.ms += day_ms_[at];
  }
  // A period whose plays have no known length sums to 0 and then shows no hours, even if other
  // periods have them.
  period.ms_known = !day_ms_.empty() && period.ms > 0;
  return period;
}

void HtmlReport::AppendShown(Keys keys, std::string_view key) {
  utf8_.clear();
  // utf8_ is a buffer shared by all calls and is cleared first, as the names are appended to it.
  // For an album it is still empty when the artist's name goes in below.
  if (keys == Keys::Titles) names_.AppendTitle(key, &utf8_);
  if (keys == Keys::Artists) names_.AppendArtist(key, &utf8_);
  if (keys != Keys::Albums) {
    AppendEscaped(utf8_, &out_.text());
    return;
  }
  ShownNames::AlbumParts album = ShownNames::SplitAlbum(key);
  AppendEscaped(album.name, &out_.text());
  if (!album.artist.empty()) {
    out_.text().append(" <span class=\"none\">by ");
    names_.AppendArtist(album.artist, &utf8_);
    AppendEscaped(utf8_, &out_.text());
    out_.text().append("</span>");
  }
}

void HtmlReport::WriteFigure(const char* name, const std::string& value) {
  out_.text()
      .append("<div><dt>")
      .append(name)
      .append("</dt><dd>")
      .append(value)
      .append("</dd></div>\n");
}

void HtmlReport::WritePeriodFigures(const Period& period) {
  WriteFigure("Plays", Grouped(period.plays));
  WriteFigure("Days with plays", Grouped(period.days));
  if (period.ms_known) WriteFigure("Hours listened", Hours(period.ms));
  if (period.busiest_day >= 0) {
    WriteFigure("Busiest day", "<span>" + DateOf(period.busiest_day) + "</span><small>" +
                                   Grouped(PlaysOn(period.busiest_day)) + " plays</small>");
  }
}

void HtmlReport::WriteAllTime() {
  std::string& page = out_.text();
  page.append("<section class=\"period\" id=\"all\">\n<h2>All time</h2>\n<dl class=\"figures\">\n");
  WriteFigure("Plays", Grouped(plays_));
  WriteFigure("Distinct titles", Grouped(static_cast<int64_t>(titles_.size())));
  WriteFigure("Distinct artists", Grouped(static_cast<int64_t>(artists_.size())));
  if (albums_.size() > 0) {
    WriteFigure("Distinct albums", Grouped(static_cast<int64_t>(albums_.size())));
  }
  WriteFigure("First play", plays_ > 0 ? ShownTime(first_) : "none");
  WriteFigure("Last play", plays_ > 0 ? ShownTime(last_) : "none");
  // Leaves before the charts: WriteMonthChart reads the first and last month and needs at least
  // one, and first_ and last_ mean nothing without a play.
  if (plays_ == 0) {
    WriteFigure("Days with plays", "0");
    page.append("</dl>\n<p class=\"none\">No plays in this period.</p>\n</section>\n");
    return;
  }
  Period all = PeriodOf(static_cast<int32_t>(first_ / kSecondsPerDay),
                        static_cast<int32_t>(last_ / kSecondsPerDay));
  WriteFigure("Days with plays", Grouped(all.days));
  if (all.ms_known) WriteFigure("Hours listened", Hours(all.ms));
  page.append("</dl>\n");
  WriteMonthChart();
  WriteTopLists(titles_.Top(kTopRows), artists_.Top(kTopRows), albums_.Top(kTopRows));
  WriteHeatMap();
  page.append("</section>\n");
}

void HtmlReport::WriteRecent() {
  // The window includes the latest day itself, hence the + 1.
  int32_t first = latest_day_ - kRecentDays + 1;
  std::string& page = out_.text();
  page.append("<section class=\"period\" id=\"last30\">\n<h2>The last 30 days <small>")
      .append(DateOf(first))
      .append(" to ")
      .append(DateOf(latest_day_))
      .append("</small></h2>\n<dl class=\"figures\">\n");
  std::vector<PlayCounts::Counted> titles, artists, albums;
  for (const Recent& play : recent_) {
    // recent_ is trimmed at its front only, so older days can remain further in.
    if (play.day < first) continue;
    titles.push_back({play.title, play.stamp});
    if (play.artist != TitleIndex::kNoItem) artists.push_back({play.artist, play.stamp});
    if (play.album != TitleIndex::kNoItem) albums.push_back({play.album, play.stamp});
  }
  size_t title_keys = 0, artist_keys = 0, album_keys = 0;
  // The tables rank just the plays handed to them here and give the number of distinct keys back
  // through the last argument, for the figures below.
  std::vector<CountedKey> top_titles = titles_.TopOf(titles, kTopRows, &title_keys);
  std::vector<CountedKey> top_artists = artists_.TopOf(artists, kTopRows, &artist_keys);
  std::vector<CountedKey> top_albums = albums_.TopOf(albums, kTopRows, &album_keys);
  WritePeriodFigures(PeriodOf(first, latest_day_));
  WriteFigure("Distinct titles", Grouped(static_cast<int64_t>(title_keys)));
  WriteFigure("Distinct artists", Grouped(static_cast<int64_t>(artist_keys)));
  page.append("</dl>\n<div class=\"calendar\" data-from=\"")
      .append(DateOf(first))
      .append("\" data-to=\"")
      .append(DateOf(latest_day_))
      .append("\"></div>\n");
  WriteTopLists(top_titles, top_artists, top_albums);
  page.append("</section>\n");
  out_.Written();
}

void HtmlReport::WriteYear(int year) {
  int32_t first = static_cast<int32_t>(DaysFromCivil(year, 1, 1));
  int32_t last = static_cast<int32_t>(DaysFromCivil(year, 12, 31));
  // at() throws for a year without titles; End calls this only for years taken from the same
  // table. Artists and albums may lack the year, when its titles name none, and then use the empty
  // `none`.
  const PlayCounts::Year* titles = &titles_.years().at(year);
  auto artists = artists_.years().find(year);
  auto albums = albums_.years().find(year);
  const PlayCounts::Year none;
  const PlayCounts::Year& artist_year = artists == artists_.years().end() ? none : artists->second;
  const PlayCounts::Year& album_year = albums == albums_.years().end() ? none : albums->second;
  std::string& page = out_.text();
  std::string name = std::to_string(year);
  page.append("<section class=\"period\" id=\"y").append(name).append("\">\n<h2>").append(name);
  page.append("</h2>\n<dl class=\"figures\">\n");
  WritePeriodFigures(PeriodOf(first, last));
  WriteFigure("Distinct titles", Grouped(titles->keys));
  WriteFigure("Distinct artists", Grouped(artist_year.keys));
  WriteFigure("New artists", Grouped(artist_year.new_keys));
  page.append("</dl>\n<div class=\"calendar\" data-from=\"")
      .append(DateOf(first))
      .append("\" data-to=\"")
      .append(DateOf(last))
      .append("\"></div>\n");
  WriteTopLists(titles->top, artist_year.top, album_year.top);
  WriteTopList("New artists of the year", artist_year.new_top, Keys::Artists);
  page.append("</section>\n");
  out_.Written();
}

void HtmlReport::WriteMonthChart() {
  std::string& page = out_.text();
  page.append("<h3>Plays per month</h3>\n<div class=\"chart\">\n");
  // Needs at least one month; the keys are sorted, so the first and last span the whole chart.
  int64_t first = months_.begin()->first, last = months_.rbegin()->first;
  int64_t count = last - first + 1, top = 0;
  for (const auto& [month, plays] : months_) top = std::max(top, plays);
  int64_t step = AxisStep(top);
  // Rounds the top up to a whole number of steps, so the highest bar fits below the last line: 37
  // plays with a step of 10 give 40. A month is only entered with a play, so the axis is never 0
  // high and the divisions below hold.
  int64_t axis_top = (top + step - 1) / step * step;
  // A few months keep bars of a usual width, from the left.
  int64_t slots = std::max<int64_t>(count, 12);
  char piece[256];
  page.append("<div class=\"values\">");
  for (int64_t value = 0; value <= axis_top; value += step) {
    snprintf(piece, sizeof(piece), "<span style=\"bottom:%.2f%%\">%s</span>",
             100.0 * static_cast<double>(value) / static_cast<double>(axis_top),
             Grouped(value).c_str());
    page.append(piece);
  }
  // In the drawing a month is 10 units wide and a play 1 unit high. Heights count downwards in
  // SVG, so a bar or line for a value starts at axis_top minus that value.
  snprintf(
      piece, sizeof(piece),
      "</div>\n<div class=\"plot\"><svg viewBox=\"0 0 %lld %lld\" preserveAspectRatio=\"none\" "
      "role=\"img\" aria-label=\"Plays per month\">\n",
      static_cast<long long>(slots * 10), static_cast<long long>(axis_top));
  page.append(piece);
  // The lines at 0 and at the top are left out; only their labels above are written.
  for (int64_t value = step; value < axis_top; value += step) {
    snprintf(piece, sizeof(piece),
             "<line class=\"grid\" x1=\"0\" x2=\"%lld\" y1=\"%lld\" y2=\"%lld\"/>",
             static_cast<long long>(slots * 10), static_cast<long long>(axis_top - value),
             static_cast<long long>(axis_top - value));
    page.append(piece);
  }
  page.append("\n");
  std::vector<AxisLabel> months, years;
  // Month names while a year or two are shown, else the years alone.
  int64_t month_step = count <= 6 ? 1 : count <= 12 ? 2 : count <= 24 ? 3 : 0;
  for (int64_t i = 0; i < count; ++i) {
    // months_ holds only months with plays. The loop goes over the others too, so that they leave
    // a gap and the later bars keep their place.
    auto found = months_.find(first + i);
    int64_t plays = found == months_.end() ? 0 : found->second;
    // Undoes the key made in Add: 24290 gives 2024 and 2, which is "Mar" in kMonths.
    int year = static_cast<int>((first + i) / 12), month = static_cast<int>((first + i) % 12);
    if (plays > 0) {
      snprintf(piece, sizeof(piece),
               "<rect class=\"bar\" x=\"%lld\" y=\"%lld\" width=\"8\" height=\"%lld\">"
               "<title>%s %d: %s plays</title></rect>\n",
               static_cast<long long>(i * 10 + 1), static_cast<long long>(axis_top - plays),
               static_cast<long long>(plays), kMonths[month], year, Grouped(plays).c_str());
      page.append(piece);
    }
    double middle = (static_cast<double>(i) + 0.5) / static_cast<double>(slots);
    // The test for 0 comes first, as it means no month names and must not reach the remainder. A
    // step of 3 names Jan, Apr, Jul and Oct.
    if (month_step > 0 && month % month_step == 0) months.push_back({middle, kMonths[month]});
    // The first month gets its year even when it is not a January, so that the axis never starts
    // without one.
    if (month == 0 || i == 0) {
      years.push_back(
          {month_step > 0 ? middle : static_cast<double>(i) / slots, std::to_string(year)});
    }
    out_.Written();
  }
  page.append("</svg></div>\n");
  // The first month's year yields to a new year close after it.
  if (years.size() > 1 && years[1].at - years[0].at < kLabelGap) years.erase(years.begin());
  if (!months.empty()) AppendAxis(months, kLabelGap, &page);
  AppendAxis(years, kLabelGap, &page);
  page.append("</div>\n");
}

void HtmlReport::WriteTopList(const char* heading, const std::vector<CountedKey>& rows, Keys keys) {
  std::string& page = out_.text();
  page.append("<section>\n<h3>").append(heading).append("</h3>\n");
  if (rows.empty()) {
    page.append("<p class=\"none\">None in this period.</p>\n</section>\n");
    return;
  }
  page.append("<table class=\"top\">\n");
  // The first row sets the full width, so the rows must come with the most played first: after 200
  // plays, a row of 50 gets a bar of 25.0%.
  int64_t most = rows[0].plays;
  char piece[160];
  for (size_t i = 0; i < rows.size(); ++i) {
    snprintf(piece, sizeof(piece), "<tr><td class=\"rank\">%zu</td><td class=\"name\"><div>",
             i + 1);
    page.append(piece);
    AppendShown(keys, rows[i].key);
    int64_t plays = rows[i].plays;
    snprintf(piece, sizeof(piece),
             "</div></td><td class=\"count\">%s</td><td class=\"bar\"><span style=\"width:%.1f%%\" "
             "title=\"%s plays\"></span></td></tr>\n",
             Grouped(plays).c_str(), 100.0 * static_cast<double>(plays) / static_cast<double>(most),
             Grouped(plays).c_str());
    page.append(piece);
    out_.Written();
  }
  page.append("</table>\n</section>\n");
}

void HtmlReport::WriteTopLists(const std::vector<CountedKey>& titles,
                               const std::vector<CountedKey>& artists,
                               const std::vector<CountedKey>& albums) {
  out_.Append("<div class=\"columns\">\n");
  WriteTopList("Top titles", titles, Keys::Titles);
  WriteTopList("Top artists", artists, Keys::Artists);
  // Albums only where the plays tell them.
  if (albums_.size() > 0) WriteTopList("Top albums", albums, Keys::Albums);
  out_.Append("</div>\n");
}

void HtmlReport::WriteHeatMap() {
  std::string& page = out_.text();
  page.append("<h3>Plays by weekday and hour</h3>\n<div class=\"heat\">\n<div class=\"days\">");
  for (const char* day : kWeekdays) page.append("<span>").append(day).append("</span>");
  page.append(
      "</div>\n<svg viewBox=\"0 0 240 70\" preserveAspectRatio=\"none\" role=\"img\" "
      "aria-label=\"Plays by weekday and hour\">\n");
  // Starts at 1 and not 0, because the shade below divides by it.
  int64_t most = 1;
  for (const auto& day : heat_) {
    for (int64_t plays : day) most = std::max(most, plays);
  }
  char piece[256];
  for (int day = 0; day < 7; ++day) {
    for (int hour = 0; hour < 24; ++hour) {
      // Shades of hours with plays run from just above 0.18 to 1, so even one play stands out from
      // the 0.06 of none; half the highest count gives 0.59.
      int64_t plays = heat_[day][hour];
      // A faint square marks an hour without plays, so the grid stays visible.
      double shade = plays == 0 ? 0.06 : 0.18 + 0.82 * static_cast<double>(plays) / most;
      snprintf(piece, sizeof(piece),
               "<rect x=\"%d.5\" y=\"%d.5\" width=\"9\" height=\"9\" fill-opacity=\"%.3f\">"
               "<title>%s %02d:00: %s plays</title></rect>\n",
               hour * 10, day * 10, shade, kWeekdays[day], hour, Grouped(plays).c_str());
      page.append(piece);
    }
    out_.Written();
  }
  page.append("</svg>\n");
  std::vector<AxisLabel> hours;
  for (int hour = 0; hour < 24; hour += 3) {
    snprintf(piece, sizeof(piece), "%02d", hour);
    // The half puts the label under the middle of its hour's square: hour 3 stands at 3.5 / 24,
    // about 0.146.
    hours.push_back({(hour + 0.5) / 24.0, piece});
  }
  // Labels three hours apart are 0.125 of the axis apart, more than the gap of 0.1, so all eight
  // are kept.
  AppendAxis(hours, 0.1, &page);
  page.append("</div>\n");
}

void HtmlReport::WriteDays() {
  int32_t first = static_cast<int32_t>(first_ / kSecondsPerDay);
  int32_t last = static_cast<int32_t>(last_ / kSecondsPerDay);
  std::string& page = out_.text();
  page.append("<script type=\"application/json\" id=\"days\">{\"first\":")
      .append(std::to_string(first))
      .append(",\"plays\":[");
  // Days without plays are written as 0, since an entry's place tells its day: entry i is day
  // `first` + i. The list of milliseconds below has the same length and order.
  for (int32_t day = first; day <= last; ++day) {
    if (day > first) page.push_back(',');
    page.append(std::to_string(PlaysOn(day)));
    out_.Written();
  }
  page.append("]");
  if (!day_ms_.empty()) {
    page.append(",\"ms\":[");
    for (int32_t day = first; day <= last; ++day) {
      size_t at = static_cast<size_t>(day - kFirstDay);
      if (day > first) page.push_back(',');
      page.append(std::to_string(at < day_ms_.size() ? day_ms_[at] : 0));
      out_.Written();
    }
    page.append("]");
  }
  page.append("}</script>\n");
}

void HtmlReport::End() {
  // Must come before the tables are closed: the last plays are still held and would be missing
  // from every title and artist count.
  held_.CountAll([this](Held& oldest) { Count(oldest); });
  titles_.End();
  artists_.End();
  albums_.End();
  out_.Append(kPageHead);
  std::string& page = out_.text();
  page.append("<main>\n<h1>Play history");
  if (plays_ > 0) {
    page.append("<small>")
        .append(DateOf(first_ / kSecondsPerDay))
        .append(" to ")
        .append(DateOf(last_ / kSecondsPerDay))
        .append("</small>");
  }
  page.append("</h1>\n");
  if (plays_ > 0) {
    page.append(
        "<nav class=\"periods\"><a href=\"#all\">All time</a><a href=\"#last30\">"
        "Last 30 days</a>");
    // Newest year first. The link "#y2024" leads to the id WriteYear gives its section, so the two
    // must be changed together.
    for (auto year = titles_.years().rbegin(); year != titles_.years().rend(); ++year) {
      std::string name = std::to_string(year->first);
      page.append("<a href=\"#y").append(name).append("\">").append(name).append("</a>");
    }
    page.append("<a href=\"#range\">Range</a></nav>\n");
  }
  WriteAllTime();
  // Without a play the links, the periods, the data and the script are all left out, and the page
  // is still closed properly below.
  if (plays_ > 0) {
    WriteRecent();
    for (auto year = titles_.years().rbegin(); year != titles_.years().rend(); ++year) {
      WriteYear(year->first);
    }
    // The form starts with the latest kRecentDays * 3 days, both ends included. Its result stays
    // empty in the page as written here.
    out_.Append(
        "<section class=\"period\" id=\"range\">\n<h2>A range of days</h2>\n<form class=\"range\">"
        "<label>First day <input type=\"date\" name=\"from\" value=\"" +
        DateOf(latest_day_ - kRecentDays * 3 + 1) +
        "\"></label><label>Last day <input type=\"date\" name=\"to\" value=\"" +
        DateOf(latest_day_) + "\"></label></form>\n<div class=\"result\"></div>\n</section>\n");
    WriteDays();
    range_.Write(titles_, artists_, albums_, names_, text_, out_);
    out_.Append(kPageScript);
  }
  out_.Append(
      "<footer>Made by plogx from the play log; times are local.</footer>\n"
      "</main>\n</body>\n</html>\n");
}
