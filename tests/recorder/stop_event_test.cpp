// The platform's stop event, under a name of its own for each test so that a
// running recorder is never met.
#include "recorder/stop_event.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

namespace {

class StopEventTest : public ::testing::Test {
 protected:
  StopEventTest()
      : name_("plog_stop_event_test_" + std::to_string(std::random_device()())),
        events_(PlatformStopEventNamed(name_.c_str())) {}

  std::string name_;
  std::unique_ptr<StopEvent> events_;
};

TEST_F(StopEventTest, OpenFailsWhileNoEventExists) {
  EventHandle event;
  EXPECT_FALSE(events_->Open(&event));
}

TEST_F(StopEventTest, OneSignalReleasesOneWait) {
  EventHandle own;
  ASSERT_EQ(events_->Create(&own), CreateOutcome::Created);
  EXPECT_EQ(events_->Wait(own, 10), WaitOutcome::TimedOut);

  EventHandle other;
  ASSERT_TRUE(events_->Open(&other));
  events_->Signal(other);
  events_->Close(other);
  EXPECT_EQ(events_->Wait(own, 1000), WaitOutcome::Signalled);
  EXPECT_EQ(events_->Wait(own, 10), WaitOutcome::TimedOut);

  // The event is set or not: two signals before a wait release one wait.
  ASSERT_TRUE(events_->Open(&other));
  events_->Signal(other);
  events_->Signal(other);
  events_->Close(other);
  EXPECT_EQ(events_->Wait(own, 1000), WaitOutcome::Signalled);
  EXPECT_EQ(events_->Wait(own, 10), WaitOutcome::TimedOut);
  events_->Close(own);
}

TEST_F(StopEventTest, SecondCreateFindsTheEventThere) {
  EventHandle first, second;
  ASSERT_EQ(events_->Create(&first), CreateOutcome::Created);
  EXPECT_EQ(events_->Create(&second), CreateOutcome::AlreadyExists);
  events_->Close(second);
  EventHandle other;
  ASSERT_TRUE(events_->Open(&other));
  events_->Close(other);
  events_->Close(first);
}

TEST_F(StopEventTest, EventIsGoneWithItsLastHandle) {
  EventHandle own;
  ASSERT_EQ(events_->Create(&own), CreateOutcome::Created);
  events_->Close(own);
  EventHandle other;
  EXPECT_FALSE(events_->Open(&other));
}

// A handle that is no event: the system refuses the wait, which counts as a
// time-out and lasts as long, so that a lasting fault never turns the
// recorder's loop into a busy one.
TEST_F(StopEventTest, AWaitOnAHandleThatIsNoEventIsATimeOut) {
  const EventHandle no_event{0x7FFFFFF0};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(events_->Wait(no_event, 20), WaitOutcome::TimedOut);
  // Half the time-out tells a wait from none, whatever the clocks round to.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10));
}

TEST_F(StopEventTest, EventsOfOtherNamesAreApart) {
  EventHandle own;
  ASSERT_EQ(events_->Create(&own), CreateOutcome::Created);
  std::unique_ptr<StopEvent> others = PlatformStopEventNamed((name_ + "x").c_str());
  EventHandle other;
  EXPECT_FALSE(others->Open(&other));
  events_->Close(own);
}

}  // namespace
