#include "stats/theme_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Row {
  std::string title;
  int32_t hits;
  PackedDateTime time;
  bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.title << "(" << row.hits << "," << row.time << ")";
}

std::vector<Row> Rows(const ThemeTable& table) {
  std::vector<Row> rows;
  for (int32_t i = 0; i < table.count(); ++i) {
    const ThemeItem* item = table.At(i);
    rows.push_back(Row{std::string(item->title()), item->hits(), item->time()});
  }
  return rows;
}

// The table as a plain array of references, searched and grown exactly as the
// tally's positions are defined: the model the blocks must agree with.
class PlainArrayModel {
 public:
  void AddTheme(const std::string& title, PackedDateTime time) {
    if (title.empty()) return;
    auto match = by_title_.find(title);
    if (match != by_title_.end()) {
      ++match->second->hits;
      match->second->time = time;
      return;
    }
    rows_held_.push_back(std::make_unique<Row>(Row{title, 1, time}));
    by_title_[title] = rows_held_.back().get();
    Insert(rows_held_.back().get());
  }
  void Resort() {
    std::vector<Row*> old;
    old.swap(positions_);
    for (Row* row : old) Insert(row);
  }
  std::vector<Row> rows() const {
    std::vector<Row> rows;
    for (const Row* row : positions_) rows.push_back(*row);
    return rows;
  }

 private:
  void Insert(Row* key) {
    int low = 0;
    int high = static_cast<int>(positions_.size()) - 1;
    while (low <= high) {
      int probe = (low + high) / 2;
      if (Before(*positions_[probe], *key)) {
        low = probe + 1;
      } else {
        high = probe - 1;
      }
    }
    positions_.insert(positions_.begin() + low, key);
  }
  static bool Before(const Row& a, const Row& b) {
    if (a.hits != b.hits) return a.hits > b.hits;
    return a.time > b.time;
  }
  std::vector<std::unique_ptr<Row>> rows_held_;
  std::map<std::string, Row*> by_title_;
  std::vector<Row*> positions_;
};

constexpr PackedDateTime kT1 = 0x28810000;  // 2000-04-01 00:00:00
constexpr PackedDateTime kT2 = 0x28820000;  // 2000-04-02 00:00:00

TEST(ThemeTableTest, FourTitleExampleKeepsTheProbedPositions) {
  struct Step {
    const char* title;
    PackedDateTime time;
    std::vector<Row> table_afterwards;
  };
  const Step kSteps[] = {
      {"A", kT1, {{"A", 1, kT1}}},
      {"B", kT1, {{"B", 1, kT1}, {"A", 1, kT1}}},
      {"C", kT2, {{"C", 1, kT2}, {"B", 1, kT1}, {"A", 1, kT1}}},
      // Updated in place: the table is out of order.
      {"B", kT2, {{"C", 1, kT2}, {"B", 2, kT2}, {"A", 1, kT1}}},
      {"D", kT2, {{"C", 1, kT2}, {"B", 2, kT2}, {"D", 1, kT2}, {"A", 1, kT1}}},
  };
  auto table = std::make_unique<ThemeTable>();
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.title);
    table->AddTheme(step.title, step.time);
    EXPECT_EQ(Rows(*table), step.table_afterwards);
  }
  Resort(table);
  // D stands before C although C was played first.
  EXPECT_EQ(Rows(*table),
            (std::vector<Row>{{"B", 2, kT2}, {"D", 1, kT2}, {"C", 1, kT2}, {"A", 1, kT1}}));
}

TEST(ThemeTableTest, EqualPlaysStandInReverseAfterResort) {
  auto table = std::make_unique<ThemeTable>();
  table->AddTheme("X", kT1);
  table->AddTheme("Y", kT1);
  EXPECT_EQ(Rows(*table), (std::vector<Row>{{"Y", 1, kT1}, {"X", 1, kT1}}));
  Resort(table);
  EXPECT_EQ(Rows(*table), (std::vector<Row>{{"X", 1, kT1}, {"Y", 1, kT1}}));
}

TEST(ThemeTableTest, TimesCompareAsUnsigned) {
  constexpr PackedDateTime k2043 = 0x7E210000;  // 2043-01-01
  constexpr PackedDateTime k2044 = 0x80210000;  // 2044-01-01, top bit set
  ThemeItem early("early", k2043);
  ThemeItem late("late", k2044);
  EXPECT_EQ(Compare(late, early), -1);
  EXPECT_EQ(Compare(early, late), 1);
  EXPECT_EQ(Compare(ThemeItem("a", k2044, 2), late), -1);  // hits first
  EXPECT_EQ(Compare(ThemeItem("a", k2044), late), 0);

  auto table = std::make_unique<ThemeTable>();
  table->AddTheme("2043", k2043);
  table->AddTheme("2044", k2044);
  Resort(table);
  EXPECT_EQ(Rows(*table), (std::vector<Row>{{"2044", 1, k2044}, {"2043", 1, k2043}}));
}

TEST(ThemeTableTest, CountsTitlesByExactBytes) {
  auto table = std::make_unique<ThemeTable>();
  table->AddTheme("", kT2);
  EXPECT_EQ(table->count(), 0);
  table->AddTheme("Song", kT2);
  table->AddTheme("song", kT2);
  table->AddTheme("Song ", kT2);
  table->AddTheme(ShortText(std::string("So\0ng", 5)), kT2);
  table->AddTheme("Song", kT1);  // counted again with an earlier time: that time is kept
  EXPECT_EQ(table->count(), 4);
  Resort(table);
  EXPECT_EQ(Rows(*table)[0], (Row{"Song", 2, kT1}));
  EXPECT_EQ(table->At(4), nullptr);
  EXPECT_EQ(table->At(-1), nullptr);
}

// The titles left out by a Resort to fewer rows still stand in the title
// index, with blocks of the old table: no play is counted any more.
TEST(ThemeTableTest, ATableCutByResortCountsNoMorePlays) {
  auto table = std::make_unique<ThemeTable>(/*block_size=*/1);
  for (const char* title : {"A", "B", "C", "D", "A"}) table->AddTheme(title, kT2);
  Resort(table, 2);
  const std::vector<Row> kept = {{"A", 2, kT2}, {"B", 1, kT2}};
  ASSERT_EQ(Rows(*table), kept);
  for (const char* title : {"B", "C", "A", "D", "E"}) table->AddTheme(title, kT1);
  EXPECT_EQ(Rows(*table), kept);
  EXPECT_EQ(table->count(), 2);
}

TEST(ThemeTableTest, EmptyTableStaysEmptyThroughResort) {
  auto table = std::make_unique<ThemeTable>();
  Resort(table);
  EXPECT_EQ(table->count(), 0);
  EXPECT_EQ(table->capacity(), 256);
  EXPECT_EQ(table->At(0), nullptr);
}

TEST(ThemeTableTest, SearchProbesTheMiddleOfAnOutOfOrderTable) {
  ThemeTable table;
  // Hits 1, 5, 1 from position 0: out of order, as loading can leave it.
  table.AddTheme("a", kT1);
  table.AddTheme("b", kT1);
  table.AddTheme("c", kT1);  // c, b, a
  for (int i = 0; i < 4; ++i) table.AddTheme("b", kT1);
  // A key with 3 hits: probe 1 (b, 5 hits) belongs before it, L := 2; probe 2
  // (a, 1 hit) does not, H := 1. Position 2, between b and a.
  EXPECT_EQ(table.Search(ThemeItem("k", kT1, 3)), 2);
  // A key with 6 hits: probe 1 does not belong before it, H := 0; probe 0
  // (c, 1 hit) neither. Position 0.
  EXPECT_EQ(table.Search(ThemeItem("k", kT1, 6)), 0);
}

TEST(ThemeTableTest, GrowsBy256WithoutMovingItems) {
  ThemeTable table;
  PlainArrayModel model;
  for (int i = 0; i < 256; ++i) {
    std::string title = "title " + std::to_string(i);
    table.AddTheme(title, kT1 + static_cast<PackedDateTime>(i % 7));
    model.AddTheme(title, kT1 + static_cast<PackedDateTime>(i % 7));
  }
  EXPECT_EQ(table.capacity(), 256);
  std::vector<Row> before = Rows(table);
  table.AddTheme("title 256", 0);  // sorts last: nothing before it moves
  model.AddTheme("title 256", 0);
  EXPECT_EQ(table.capacity(), 512);
  std::vector<Row> after = Rows(table);
  ASSERT_EQ(after.size(), 257u);
  EXPECT_EQ(std::vector<Row>(after.begin(), after.end() - 1), before);
  EXPECT_EQ(after, model.rows());
}

// Random plays with many repeats and ties, against the plain array, for block
// sizes that split often and for the default one.
TEST(ThemeTableTest, AgreesWithThePlainArrayOnRandomPlays) {
  for (size_t block_size : {size_t{1}, size_t{3}, size_t{16}, ThemeTable::kBlockSize}) {
    SCOPED_TRACE("block size " + std::to_string(block_size));
    std::mt19937 random(static_cast<uint32_t>(block_size));
    auto table = std::make_unique<ThemeTable>(block_size);
    PlainArrayModel model;
    for (int play = 0; play < 6000; ++play) {
      // Few titles repeat often, most are rare; few distinct times make ties.
      int title_number = static_cast<int>(random() % 2000);
      if (random() % 3 == 0) title_number %= 20;
      std::string title = "t" + std::to_string(title_number);
      PackedDateTime time = random() % 2 == 0 ? kT1 + random() % 4 : 0x80000000u + random() % 2;
      table->AddTheme(title, time);
      model.AddTheme(title, time);
    }
    ASSERT_EQ(Rows(*table), model.rows());
    Resort(table);
    model.Resort();
    EXPECT_EQ(Rows(*table), model.rows());
    EXPECT_EQ(table->capacity(), (table->count() + 255) / 256 * 256);
  }
}

// Resort keeping only the first rows gives exactly the first rows of the
// whole order, also where a new title's time is the one a probe key cannot
// tell from several hits (0xFFFFFFFF).
TEST(ThemeTableTest, ResortToTheFirstRowsKeepsTheirOrder) {
  const int32_t kRows[] = {0, 1, 2, 17, 256, 999, ThemeTable::kAllRows};
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::vector<std::pair<std::string, PackedDateTime>> plays;
    for (int play = 0; play < 3000; ++play) {
      int title_number = static_cast<int>(random() % 1000);
      if (random() % 4 == 0) title_number %= 10;
      PackedDateTime time = random() % 3 == 0 ? 0xFFFFFFFFu - random() % 2 : kT1 + random() % 3;
      plays.emplace_back("t" + std::to_string(title_number), time);
    }
    PlainArrayModel model;
    for (const auto& [title, time] : plays) model.AddTheme(title, time);
    model.Resort();
    std::vector<Row> order = model.rows();
    for (int32_t rows : kRows) {
      SCOPED_TRACE("rows " + std::to_string(rows));
      auto table = std::make_unique<ThemeTable>(7);
      for (const auto& [title, time] : plays) table->AddTheme(title, time);
      Resort(table, rows);
      size_t kept = std::min(order.size(), static_cast<size_t>(rows));
      EXPECT_EQ(Rows(*table), std::vector<Row>(order.begin(), order.begin() + kept));
    }
  }
}

}  // namespace
