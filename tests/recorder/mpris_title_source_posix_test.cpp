// The MPRIS source as the recorder sees it, against the stand-in MPRIS player:
// the stored title in the OEM code page, cut to 255 bytes, and the text as
// the player shows it, in UTF-8; what each kind of look found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recorder/code_page.h"
#include "recorder/mpris_title_source.h"
#include "tests/support/private_session_bus_posix.h"
#include "tests/support/stand_in_mpris_player_posix.h"

namespace {

std::string Bytes(const ShortText& text) { return std::string(text.data(), text.size()); }

TEST(MprisTitleSourceTest, MetadataTextBecomesStoredAndShownTitle) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.running());
  StandInMprisPlayer stand_in(bus, "stand_in");
  TitleSource* source = PlatformMprisTitleSource(PlatformCodePage(), "");
  ASSERT_NE(source, nullptr);
  const std::string long_title(300, 'x');
  struct Case {
    const char* name;
    const char* status;
    std::string title;
    std::vector<std::string> artists;
    std::string stored;
    std::string shown;
  };
  const Case kCases[] = {
      {"accented", "Playing", "Caf\xC3\xA9", {"Ann"}, "Ann - Caf\x82", "Ann - Caf\xC3\xA9"},
      {"beyond the code pages",
       "Playing",
       "\xE6\x97\xA5\xE6\x9C\xAC",
       {},
       "??",
       "\xE6\x97\xA5\xE6\x9C\xAC"},
      {"paused", "Paused", "Caf\xC3\xA9", {"Ann"}, "", ""},
      {"cut to 255 bytes", "Playing", long_title, {}, long_title.substr(0, 255), long_title},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    stand_in.Show(c.status, c.title, c.artists);
    PlayerTitle title;
    EXPECT_EQ(source->Read(&title), PlayerState::Found);
    EXPECT_EQ(Bytes(title.stored), c.stored);
    EXPECT_EQ(std::string(title.shown.view()), c.shown);
  }
  stand_in.Leave();
  PlayerTitle title;
  EXPECT_EQ(source->Read(&title), PlayerState::NotFound);
  bus.Stop();
  EXPECT_EQ(source->Read(&title), PlayerState::Unreachable);
  EXPECT_TRUE(title.stored.empty());
  EXPECT_TRUE(title.shown.empty());
}

}  // namespace
