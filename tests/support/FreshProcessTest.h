#pragma once
// A fixture that makes every test start like a fresh process: the headless engine and every
// class-wide state of the toolkit are reset before and after the test. The headless backend keeps
// its frame records (GUI passes, renders, ray casts), which the program leaves off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/Headless.h"
#include "toolkit/core/base/ClassResets.h"

namespace RQTest {

// The messages of the console lines the logger wrote in `category`, without its prefix.
inline std::vector<std::string> Messages(const std::string& category) {
  const std::string marker = " - " + category + " - ";
  std::vector<std::string> found;
  for (const auto& entry : Platform::Headless::ConsoleEntries()) {
    const auto at = entry.Text.find(marker);
    if (at != std::string::npos) found.push_back(entry.Text.substr(at + marker.size()));
  }
  return found;
}

class FreshProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEverything(); }
  void TearDown() override { ResetEverything(); }

  static void ResetEverything() {
    Platform::Headless::KeepFrameRecords(true);
    Platform::Headless::Reset();
    RQTools::ClassResets::ResetAll();
  }

  // The texts of the console entries recorded so far.
  static std::vector<std::string> ConsoleTexts() {
    std::vector<std::string> texts;
    for (const auto& entry : Platform::Headless::ConsoleEntries())
      texts.push_back(entry.Text);
    return texts;
  }
};

}  // namespace RQTest
