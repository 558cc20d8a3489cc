/*
 * Checks that enumerations declared with the enum macros can be looked up by their full dotted
 * name, and that a failed lookup gives a null handle. Handles found by name are compared with
 * those made from the type itself, so both ways must lead to the same enumeration.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/Value.h"

namespace EnumRegistryTestTypes {

RQ_ENUM(Registry::Tests, ESeason, int, Spring, Summer)

class Garden {
 public:
  RQ_NESTED_ENUM(Registry.Tests.Garden, EPlot, std::uint8_t, North = 1, South = 2)
};

template <class T>
class Box {
 public:
  // Box<int>::ELid and Box<float>::ELid would be different types sharing the one full name written
  // here, so the name alone could not pick between them.
  RQ_NESTED_ENUM(Registry.Tests.Box, ELid, int, Open, Shut)
};

}  // namespace EnumRegistryTestTypes

namespace {

using EnumRegistryTestTypes::Box;
using EnumRegistryTestTypes::ESeason;
using EnumRegistryTestTypes::Garden;
using RQTools::EnumType;

TEST(EnumRegistryTest, FindsEnumerationsByTheirFullName) {
  EXPECT_EQ(EnumType::FindByFullName("Registry.Tests.ESeason"),
            EnumType::Of<ESeason>());  // "::" written as "."
  EXPECT_EQ(EnumType::FindByFullName("Registry.Tests.Garden.EPlot"), EnumType::Of<Garden::EPlot>());
  // Enumerations of the libraries register themselves as well.
  EXPECT_EQ(EnumType::FindByFullName("RQTools.EValueKind"), EnumType::Of<RQTools::EValueKind>());
  EXPECT_EQ(EnumType::FindByFullName("RQTools.RQLog.EColor"), EnumType::Of<RQTools::RQLog::EColor>());
}

TEST(EnumRegistryTest, GivesTheNullHandleForOtherNames) {
  // Matching is exact: a missing scope, another letter case, a trailing blank or "::" in place of
  // "." each make the lookup fail.
  for (const std::string_view name :
       {"", "ESeason", "Registry.Tests.eseason", "Registry.Tests.ESeason ", "Registry::Tests::ESeason"}) {
    EXPECT_TRUE(EnumType::FindByFullName(name).IsNull()) << name;
  }
}

TEST(EnumRegistryTest, LeavesOutEnumerationsNestedInClassTemplates) {
  // Known to the rest of the enumeration machinery, but not registered by name.
  EXPECT_EQ(EnumType::Of<Box<int>::ELid>().FullName(), "Registry.Tests.Box.ELid");
  EXPECT_TRUE(EnumType::FindByFullName("Registry.Tests.Box.ELid").IsNull());
}

}  // namespace
