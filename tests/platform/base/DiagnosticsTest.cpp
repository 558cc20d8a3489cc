// Diagnostics: the call stack as text and the debugger break.

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>

#include "platform/base/Diagnostics.h"

namespace PlatformTests {
namespace {

using Platform::Diagnostics;

// Notes a SIGTRAP instead of ending the process, so that a test can state that none was raised.
volatile std::sig_atomic_t s_Trapped = 0;
void NoteTrap(int) {
  s_Trapped = 1;
}

TEST(DiagnosticsTest, TheCallStackHasOneLinePerFrame) {
  const std::string stack = Diagnostics::CallStack();
  ASSERT_FALSE(stack.empty());
  EXPECT_EQ(stack.back(), '\n');
  EXPECT_GT(std::count(stack.begin(), stack.end(), '\n'), 2);  // this test, gtest, main at least
}

TEST(DiagnosticsTest, DebugBreakReturnsWhenNoDebuggerIsAttached) {
  if (Diagnostics::IsDebuggerAttached()) GTEST_SKIP() << "a debugger is attached";
  s_Trapped = 0;
  const auto previous = std::signal(SIGTRAP, &NoteTrap);
  ASSERT_NE(previous, SIG_ERR);
  Diagnostics::DebugBreak();
  std::signal(SIGTRAP, previous);
  EXPECT_EQ(s_Trapped, 0);  // it did nothing: no break was raised
}

}  // namespace
}  // namespace PlatformTests
