/*
 * Checks that Extensions::ForEach hands its callable the container's own elements in iteration
 * order, and that an exception from the callable ends the walk and reaches the caller.
 */
#include "toolkit/core/base/Extensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <list>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using RQTools::Extensions;
using ::testing::ElementsAre;

TEST(ExtensionsForEach, VisitsInSequenceOrder) {
  const std::list<std::string> words{"c", "a", "b"};
  std::string seen;
  Extensions::ForEach(words, [&seen](const std::string& w) { seen += w; });
  EXPECT_EQ(seen, "cab");

  std::vector<int> values{1, 2, 3};
  // The lambda takes int&, so the new values show up only if ForEach passes the elements
  // themselves and not copies.
  Extensions::ForEach(values, [](int& v) { v *= 10; });
  EXPECT_THAT(values, ElementsAre(10, 20, 30));
}

TEST(ExtensionsForEach, FailureStopsTheWalkAndReachesTheCaller) {
  const std::vector<int> values{1, 2, 3, 4};
  std::vector<int> seen;
  EXPECT_THROW(Extensions::ForEach(values,
                                   [&seen](int v) {
                                     seen.push_back(v);
                                     // The push comes first, so 2 is still recorded.
                                     if (v == 2) throw std::runtime_error("stop");
                                   }),
               std::runtime_error);
  EXPECT_THAT(seen, ElementsAre(1, 2));
}

}  // namespace
