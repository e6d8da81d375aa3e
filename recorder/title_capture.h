// TitleCapture: the title the player shows at this moment, in its stored form.
//
// The window text, cut to 255 bytes, is reduced by NormaliseTitle, converted
// from the ANSI to the OEM code page, and every byte 0x8D becomes "H" and every
// 0xE0 "p". No window, a failed read and a set StopFlag all give the empty
// title; nothing is reported. Keeps no state of its own.
#ifndef PLOG_RECORDER_TITLE_CAPTURE_H_
#define PLOG_RECORDER_TITLE_CAPTURE_H_

#include "recorder/code_page.h"
#include "recorder/player_window.h"
#include "recorder/title_source.h"

class TitleCapture : public TitleSource {
 public:
  // `stop_flag` is the run's StopFlag; it must outlive this object.
  TitleCapture(PlayerWindow& window, CodePage& code_page, const bool& stop_flag)
      : window_(window), code_page_(code_page), stop_flag_(stop_flag) {}

  ShortText CurrentTitle() override;

 private:
  PlayerWindow& window_;
  CodePage& code_page_;
  const bool& stop_flag_;
};

#endif  // PLOG_RECORDER_TITLE_CAPTURE_H_
