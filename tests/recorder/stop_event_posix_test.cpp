// What only the Linux stop event does: the control signals stand in for the
// console control events.
#include <gtest/gtest.h>
#include <signal.h>

#include <random>
#include <string>

#include "recorder/stop_event.h"

namespace {

TEST(PosixStopEventTest, EachControlSignalSignalsTheEvent) {
  std::string name = "plog_stop_event_test_" + std::to_string(std::random_device()());
  std::unique_ptr<StopEvent> events = PlatformStopEventNamed(name.c_str());
  EventHandle own;
  ASSERT_EQ(events->Create(&own), CreateOutcome::Created);
  events->InstallControlHandler(own);
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(raise(number), 0);
    EXPECT_EQ(events->Wait(own, 1000), WaitOutcome::Signalled);
    EXPECT_EQ(events->Wait(own, 0), WaitOutcome::TimedOut);
  }
  events->RemoveControlHandler();
  struct sigaction restored;
  sigaction(SIGTERM, nullptr, &restored);
  EXPECT_EQ(restored.sa_handler, SIG_DFL);
  events->Close(own);
}

}  // namespace
