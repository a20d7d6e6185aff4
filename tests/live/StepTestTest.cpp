// The step test workflow on a virtual module: cancelled from another thread during a digital
// step, it writes only its bit and puts the byte and the remote-control mode back as found.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SimLink.h"
#include "live/StepTest.h"

namespace vdx {
namespace {

TEST(StepTest, CancelledDigitalStepPutsTheByteAndRemoteControlBack) {
  testing::TSimLink Link;
  ASSERT_TRUE(Link.Identify());
  TVDXModCommProt& P = Link.Prot;
  // Found with remote control on and inputs 0 and 2 set.
  P.SetRemoteCtrlEnabled(true);
  uint8_t Byte = 5;
  ASSERT_TRUE(P.SetDigitalInputs(Byte));
  Link.Module.ClearReceivedCommands();

  TStepTestSettings S;
  S.Digital = true;
  S.Bit = 1;
  S.From = 0;
  S.To = 1;
  S.HoldMs = 1000;
  S.Steps = 5;
  S.Channels = {"X"};
  TStepTest Test(P, S);
  std::thread Canceller([&Test] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Test.Cancel();
  });
  const TStepTestResult R = Test.Run();
  Canceller.join();

  EXPECT_EQ(R.Outcome, soCancelled);
  EXPECT_TRUE(R.Restored) << R.RestoreFailure;
  ASSERT_EQ(R.Steps.size(), 1u);  // the step in progress is kept, without figures
  EXPECT_EQ(R.Steps[0].From, 0);
  EXPECT_EQ(R.Steps[0].To, 1);
  EXPECT_FALSE(R.Steps[0].Held);
  EXPECT_TRUE(R.Steps[0].Figures.empty());
  EXPECT_FALSE(R.Cycles.empty());
  std::vector<std::string> Writes;
  for (const std::string& Line : Link.Module.ReceivedCommands())
    if (Line.starts_with("RC:S ")) Writes.push_back(Line);
  EXPECT_EQ(Writes, (std::vector<std::string>{"RC:S 5\r", "RC:S 7\r", "RC:S 5\r"}));
  // Remote control was on before the test, so it stays on.
  EXPECT_TRUE(P.RemoteCtrlEnabled());
  ASSERT_TRUE(P.ReadDigitalInputs(Byte));
  EXPECT_EQ(Byte, 5);
}

}  // namespace
}  // namespace vdx
