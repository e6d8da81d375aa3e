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
#ifndef PLOG_RECORDER_COMBINED_TITLE_SOURCE_H_
#define PLOG_RECORDER_COMBINED_TITLE_SOURCE_H_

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

  // Found where a source found a player; otherwise NotFound where a source
  // answered, and Unreachable where none could be reached.
  PlayerState Read(PlayerTitle* title) override;

 private:
  void Add(TitleSource* source, Condition unreachable);

  static constexpr int kMaxSources = 3;
  TitleSource* sources_[kMaxSources] = {};
  Condition unreachable_[kMaxSources] = {};  // what each source out of reach means
  int count_ = 0;
  ConditionReport* report_;
  bool player_seen_ = false;
};

#endif  // PLOG_RECORDER_COMBINED_TITLE_SOURCE_H_
