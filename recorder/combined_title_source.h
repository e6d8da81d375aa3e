// CombinedTitleSource: the sources of titles in their order, as PLOGD_SOURCE
// chooses them. At every step the first source that finds a player gives the
// title; when none does, the title is empty.
//
//   auto    (the default) the player's window, a player under Wine, MPRIS
//   window  the player's window, a player under Wine
//   mpris   MPRIS
//
// A value that names no choice is taken as auto, so that a mistyped setting
// still records; the caller tells the user. Where the platform has no MPRIS
// source (Windows), mpris is taken as auto too. With a ConditionReport, tells when
// the X display or the session bus cannot be reached (as the sources asked
// find), and when no player has been found since the start.
//
// For the listen log it can read every source at every step, so that each
// player is seen, not only the one whose title is taken.
#ifndef PLOG_RECORDER_COMBINED_TITLE_SOURCE_H_
#define PLOG_RECORDER_COMBINED_TITLE_SOURCE_H_

#include <string>
#include <string_view>

#include "recorder/condition_report.h"
#include "recorder/title_source.h"

enum class SourceChoice { Auto, Window, Mpris };

// The choice that `value` names; an empty value is Auto. False for any other
// value; `*choice` is then Auto.
bool ParseSourceChoice(std::string_view value, SourceChoice* choice);

class CombinedTitleSource : public TitleSource {
 public:
  // Each source may be null where the platform has none; those given must
  // outlive this object.
  struct Sources {
    TitleSource* window = nullptr;
    TitleSource* wine = nullptr;
    TitleSource* mpris = nullptr;
  };

  // `report` may be null; one given must outlive this object.
  CombinedTitleSource(SourceChoice choice, Sources sources, ConditionReport* report = nullptr);

  // Where true, Read asks every source, also after one found a player; the
  // first that found one still gives the title. False at first.
  void set_read_every_source(bool every) { read_every_source_ = every; }

  // Found where a source found a player; otherwise NotFound where a source
  // answered, and Unreachable where none could be reached.
  PlayerState Read(PlayerTitle* title) override;
  // The players of every source that the last Read asked, in the sources'
  // order. Afterwards TitlePlayerKey() names the one whose title it gave.
  void AddPlayers(PlayersNow* players) override;
  // The key of the player whose title the last Read gave, as AddPlayers found
  // it: the only player of the source that gave it, else the first of its
  // players that shows that title, else its first. Empty where the title is.
  std::string_view TitlePlayerKey() const override { return title_player_key_; }

 private:
  void Add(TitleSource* source, Condition unreachable);
  void FindTitlePlayer(const PlayersNow& players, size_t first, size_t end);

  static constexpr int kMaxSources = 3;
  TitleSource* sources_[kMaxSources] = {};
  Condition unreachable_[kMaxSources] = {};  // what each source out of reach means
  int count_ = 0;
  ConditionReport* report_;
  bool player_seen_ = false;
  bool read_every_source_ = false;
  int sources_read_ = 0;   // by the last Read
  int title_giver_ = -1;   // the source that gave the last Read's title, or -1
  ShownText title_shown_;  // that title as shown
  std::string title_player_key_;
};

#endif  // PLOG_RECORDER_COMBINED_TITLE_SOURCE_H_
