// Diagnostics: the call stack as text and the debugger break.

#include <gmock/gmock.h>

#include <algorithm>

#include "platform/base/Diagnostics.h"

namespace PlatformTests {
namespace {

using Platform::Diagnostics;

TEST(DiagnosticsTest, TheCallStackHasOneLinePerFrame) {
  const std::string stack = Diagnostics::CallStack();
  ASSERT_FALSE(stack.empty());
  EXPECT_EQ(stack.back(), '\n');
  EXPECT_GT(std::count(stack.begin(), stack.end(), '\n'), 2);  // this test, gtest, main at least
}

TEST(DiagnosticsTest, DebugBreakReturnsWhenNoDebuggerIsAttached) {
  if (Diagnostics::IsDebuggerAttached()) GTEST_SKIP() << "a debugger is attached";
  Diagnostics::DebugBreak();
  SUCCEED();
}

}  // namespace
}  // namespace PlatformTests
