/*
 * Checks two ways of calling registered functions: Event, whose handlers can come and go, and
 * ClassResets, a global list of reset functions. The event tests fix the calling order, removal by
 * token or by owner, and which handlers run when the list changes during a raise. The reset test
 * fixes that a function registered twice runs once, in its first place.
 */
#include "toolkit/core/base/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/core/base/ClassResets.h"

namespace {

using ::testing::ElementsAre;
using RQTools::Event;

// The address of an owner serves only as a key, so any object will do, here two ints. One owner
// may hold several handlers, and UnsubscribeOwner removes them together and returns their number.
// A token works once: the second Unsubscribe with it returns false.
TEST(EventTest, RaisesInSubscriptionOrderAndRemovesByTokenOrOwner) {
  Event<int> event;
  std::vector<std::string> calls;
  int ownerA = 0;
  int ownerB = 0;
  const auto first = event.Subscribe([&](int v) { calls.push_back("first " + std::to_string(v)); });
  event.Subscribe(&ownerA, [&](int v) { calls.push_back("a1 " + std::to_string(v)); });
  event.Subscribe(&ownerB, [&](int v) { calls.push_back("b " + std::to_string(v)); });
  event.Subscribe(&ownerA, [&](int v) { calls.push_back("a2 " + std::to_string(v)); });

  event.Raise(1);
  EXPECT_THAT(calls, ElementsAre("first 1", "a1 1", "b 1", "a2 1"));

  calls.clear();
  EXPECT_EQ(event.UnsubscribeOwner(&ownerA), 2u);
  EXPECT_TRUE(event.Unsubscribe(first));
  EXPECT_FALSE(event.Unsubscribe(first));
  event.Raise(2);
  EXPECT_THAT(calls, ElementsAre("b 2"));
  EXPECT_EQ(event.HandlerCount(), 1u);
}

TEST(EventTest, RaiseCallsTheHandlersSubscribedWhenItBegan) {
  Event<> event;
  std::vector<std::string> calls;
  // Declared before the first handler, which captures it by reference; the real token is stored
  // further down, before the first raise reads it.
  Event<>::Token second = 0;
  event.Subscribe([&] {
    calls.push_back("first");
    event.Unsubscribe(second);                          // still called in this raise
    event.Subscribe([&] { calls.push_back("late"); });  // first called by the next raise
  });
  second = event.Subscribe([&] { calls.push_back("second"); });

  event.Raise();
  EXPECT_THAT(calls, ElementsAre("first", "second"));
  calls.clear();
  // The first handler subscribes "late" again in this raise, yet only the copy added by the
  // previous raise is called, so "late" appears once.
  event.Raise();
  EXPECT_THAT(calls, ElementsAre("first", "late"));
}

TEST(EventTest, AHandlerMayRemoveItselfWhileRunning) {
  Event<> event;
  int calls = 0;
  Event<>::Token token = 0;
  token = event.Subscribe([&] {
    ++calls;
    event.Unsubscribe(token);
  });
  event.Raise();
  event.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(event.HasHandlers());
}

TEST(EventTest, EmptyHandlersAndEmptyEventsDoNothing) {
  // An empty function is not stored, and the token 0 returned for it stands for no subscription.
  Event<int> event;
  event.Raise(3);  // no handler: nothing happens
  EXPECT_EQ(event.Subscribe(nullptr), 0u);
  EXPECT_FALSE(event.HasHandlers());
  EXPECT_EQ(event.UnsubscribeOwner(nullptr), 0u);
}

// The resets are registered as plain function pointers, which cannot capture anything, so what
// they record has to be global.
int g_ResetCalls = 0;
std::vector<int> g_ResetOrder;
void ResetOne() {
  ++g_ResetCalls;
  g_ResetOrder.push_back(1);
}
void ResetTwo() { g_ResetOrder.push_back(2); }

TEST(ClassResetsTest, RunsEachRegisteredResetOnceInRegistrationOrder) {
  RQTools::ClassResets::Register(&ResetOne);
  RQTools::ClassResets::Register(&ResetTwo);
  RQTools::ClassResets::Register(&ResetOne);  // already there
  // Cleared after the registrations, so that only the calls made by ResetAll are counted.
  g_ResetCalls = 0;
  g_ResetOrder.clear();
  RQTools::ClassResets::ResetAll();
  EXPECT_EQ(g_ResetCalls, 1);
  // Other resets registered by earlier tests may run too; ours keep their order.
  std::vector<int> ours;
  for (int id : g_ResetOrder)
    if (id == 1 || id == 2) ours.push_back(id);
  EXPECT_THAT(ours, ElementsAre(1, 2));
}

}  // namespace
