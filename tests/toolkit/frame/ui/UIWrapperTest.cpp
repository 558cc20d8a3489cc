// The interface hooks: empty until filled, the last handler's answer with several, removal by token
// and by owner, and the reset that empties them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/frame/ui/UIWrapper.h"

namespace {

using RQTools::UIWrapper;
using ::testing::ElementsAre;

// Exercises the static hooks through which the toolkit asks its interface questions. Handlers are
// added to a hook, Invoke passes them the arguments, and a hook with a result hands back the last
// handler's answer. The hooks are shared by whatever runs in the process, so these tests count on
// starting with empty ones.
class UIWrapperTest : public RQTest::FreshProcessTest {};

TEST_F(UIWrapperTest, EmptyHooksAreUnboundAndAnswerNothing) {
  EXPECT_FALSE(UIWrapper::IsPointerOverUI().IsBound());
  EXPECT_FALSE(UIWrapper::IsPointerOverUIWithParam().IsBound());
  EXPECT_FALSE(UIWrapper::LocalizeText().IsBound());
  EXPECT_FALSE(UIWrapper::GetVerticalLayoutGroupContainer().IsBound());
  EXPECT_FALSE(UIWrapper::CurrentEventSystemIsNull().IsBound());
  // With no handler the answer is the result type's empty value: false here, a null object below.
  EXPECT_FALSE(UIWrapper::IsPointerOverUIWithParam().Invoke(3));
  EXPECT_FALSE(UIWrapper::GetVerticalLayoutGroupContainer().Invoke(Platform::Scene::CreateObject("Menu")));
  // A void hook without handlers has nothing to answer; returning normally is the whole check.
  UIWrapper::LocalizeText().Invoke({}, "");
}

TEST_F(UIWrapperTest, OneHandlerGetsTheArgumentsAndGivesTheAnswer) {
  std::vector<int> asked;
  // The handler keeps a reference to a local, so the hook must not be invoked once this test has
  // returned.
  UIWrapper::IsPointerOverUIWithParam().Add([&asked](int pointerId) {
    asked.push_back(pointerId);
    return pointerId == 2;
  });
  EXPECT_TRUE(UIWrapper::IsPointerOverUIWithParam().IsBound());
  EXPECT_FALSE(UIWrapper::IsPointerOverUIWithParam().Invoke(1));
  EXPECT_TRUE(UIWrapper::IsPointerOverUIWithParam().Invoke(2));
  EXPECT_THAT(asked, ElementsAre(1, 2));

  const Platform::ObjectRef menu = Platform::Scene::CreateObject("Menu");
  const Platform::ObjectRef list = Platform::Scene::CreateObject("List", menu);
  UIWrapper::GetVerticalLayoutGroupContainer().Add(
      [](Platform::ObjectRef object) { return object->FindChild("List"); });
  EXPECT_EQ(UIWrapper::GetVerticalLayoutGroupContainer().Invoke(menu), list);
}

TEST_F(UIWrapperTest, SeveralHandlersAreAllCalledInOrderAndTheLastOneAnswers) {
  std::vector<std::string> calls;
  int owner = 0;
  // The two handlers are registered differently on purpose: this one is removed by the token Add
  // returns, the next by the address of its owner.
  const auto first = UIWrapper::IsPointerOverUI().Add([&calls] {
    calls.push_back("first");
    return true;
  });
  UIWrapper::IsPointerOverUI().Add(&owner, [&calls] {
    calls.push_back("second");
    return false;
  });
  // The first handler says true and the second false. The answer is false because the later one
  // wins, not because the two are combined.
  EXPECT_FALSE(UIWrapper::IsPointerOverUI().Invoke());
  EXPECT_THAT(calls, ElementsAre("first", "second"));

  // The result is the number of handlers removed. With the second gone, the first is now the last
  // and its true comes through.
  EXPECT_EQ(UIWrapper::IsPointerOverUI().RemoveOwner(&owner), 1u);
  EXPECT_TRUE(UIWrapper::IsPointerOverUI().Invoke());
  EXPECT_TRUE(UIWrapper::IsPointerOverUI().Remove(first));
  // A token works once; using it again reports false and changes nothing.
  EXPECT_FALSE(UIWrapper::IsPointerOverUI().Remove(first));
  EXPECT_FALSE(UIWrapper::IsPointerOverUI().IsBound());
  // Two calls from the first Invoke and one from the second; removing handlers calls none of them.
  EXPECT_THAT(calls, ElementsAre("first", "second", "first"));
}

TEST_F(UIWrapperTest, AVoidHookCallsEveryHandler) {
  std::vector<std::string> texts;
  UIWrapper::LocalizeText().Add(
      [&texts](Platform::ObjectRef, const std::string& id) { texts.push_back("a:" + id); });
  UIWrapper::LocalizeText().Add(
      [&texts](Platform::ObjectRef, const std::string& id) { texts.push_back("b:" + id); });
  UIWrapper::LocalizeText().Invoke({}, "Title");
  EXPECT_THAT(texts, ElementsAre("a:Title", "b:Title"));
}

TEST_F(UIWrapperTest, AnEmptyHandlerIsIgnored) {
  // Token 0 means that nothing was added.
  EXPECT_EQ(UIWrapper::CurrentEventSystemIsNull().Add(UIWrapper::CurrentEventSystemIsNullDlg()), 0u);
  EXPECT_FALSE(UIWrapper::CurrentEventSystemIsNull().IsBound());
}

TEST_F(UIWrapperTest, TheResetEmptiesEveryHook) {
  // Each hook gets a handler first, as otherwise the zero below would hold without the reset.
  UIWrapper::IsPointerOverUI().Add([] { return true; });
  UIWrapper::IsPointerOverUIWithParam().Add([](int) { return true; });
  UIWrapper::LocalizeText().Add([](Platform::ObjectRef, const std::string&) {});
  UIWrapper::GetVerticalLayoutGroupContainer().Add([](Platform::ObjectRef o) { return o; });
  UIWrapper::CurrentEventSystemIsNull().Add([] { return false; });
  RQTools::ClassResets::ResetAll();
  EXPECT_EQ(UIWrapper::IsPointerOverUI().HandlerCount() +
                UIWrapper::IsPointerOverUIWithParam().HandlerCount() +
                UIWrapper::LocalizeText().HandlerCount() +
                UIWrapper::GetVerticalLayoutGroupContainer().HandlerCount() +
                UIWrapper::CurrentEventSystemIsNull().HandlerCount(),
            0u);
}

}  // namespace
