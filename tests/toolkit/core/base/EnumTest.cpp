/*
 * Checks enumerations declared with RQ_ENUM and RQ_NESTED_ENUM, whose names, values and order can
 * be read back both at compile time and at run time. The sample types at the top each bring one
 * difficulty, such as gaps, flags, negative numbers, aliases, 64-bit values or many members. The
 * static_asserts settle what must hold during compilation, and the tests then go from member to
 * text, from text to member and through the member lists. The last tests repeat the lookups
 * through EnumType, which carries the identity of an enumeration as a value and takes its numbers
 * as std::int64_t.
 */
#include "toolkit/core/base/Enum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace EnumTestTypes {

// Must be constexpr, as its result is used as the value of an enumeration member: Pack(4, 2) gives
// 4 * 10 + 2 = 42.
constexpr int Pack(int a, int b) {
  return a * 10 + b;
}

// Explicit values with gaps, and a value expression holding a comma inside parentheses.
RQ_ENUM(DEZuri, EMap, int, Basilique, Docks = 5, Tower, Count = 12, InteractiveTester = 13,
        Packed = Pack(4, 2))

// Flags, including a member made of others, on a small unsigned type.
RQ_ENUM(DEZuri::Flags, EFlags, std::uint8_t, A = 1, B = 2, C = 4, AB = A | B, Top = 255)

// Negative values and an alias (two names for 0).
RQ_ENUM(DEZuri, ESigned, std::int8_t, Minus = -1, First = 0, Zero = 0, Plus = 1)

// A 64-bit unsigned type with values above the signed range.
RQ_ENUM(DEZuri, EWide, std::uint64_t, Small = 1, Huge = 0xFFFFFFFFFFFFFFFFull,
        AlmostHuge = 0xFFFFFFFFFFFFFFF0ull)

// A second enumeration sharing member names and numbers with EMap.
RQ_ENUM(DEZuri, EOther, int, Basilique, Docks = 5)

class Durazad {
 public:
  // Declared inside a class, with values counted from 0. The first argument supplies the front
  // part of the full name, here "Durazad.EPhase".
  RQ_NESTED_ENUM(Durazad, EPhase, int, Began, Stationary, Moved, Leave, Invalid, InvalidLeave, None)
};

// The values here depend on a constant of the class, so the nested macro must accept names from
// the surrounding class scope: Yellow is 40 and Red is 41. The qualified name follows the macro's
// first argument, Tests::Logger, and not the namespace the class really stands in.
class Logger {
 public:
  static constexpr int c_Base = 40;
  RQ_NESTED_ENUM(Tests::Logger, EColor, int, None = 0, Yellow = c_Base, Red = Yellow + 1)
};

// Many members, to check the macro's capacity.
RQ_ENUM(DEZuri, EBig, int, M00, M01, M02, M03, M04, M05, M06, M07, M08, M09, M10, M11, M12, M13, M14, M15,
        M16, M17, M18, M19, M20, M21, M22, M23, M24, M25, M26, M27, M28, M29, M30, M31, M32, M33, M34, M35,
        M36, M37, M38, M39, M40, M41, M42, M43, M44, M45, M46, M47, M48, M49, M50, M51, M52, M53, M54, M55,
        M56, M57, M58, M59, M60, M61, M62, M63, M64, M65, M66, M67, M68, M69)

enum class EPlain { X };
// EPlain and EUnscoped are ordinary enumerations without the macro, needed to show that the trait
// does not accept just any enumeration.
enum EUnscoped { Y };

}  // namespace EnumTestTypes

namespace {

using namespace EnumTestTypes;
using RQTools::EnumName;

// --- Trait and compile-time use ---

static_assert(RQTools::IsRQEnum<EMap>);
// A nested enumeration must be recognised from outside its class as well.
static_assert(RQTools::IsRQEnum<Durazad::EPhase>);
static_assert(RQTools::RQEnum<Logger::EColor>);
static_assert(!RQTools::IsRQEnum<EPlain>);
static_assert(!RQTools::IsRQEnum<EUnscoped>);
static_assert(!RQTools::IsRQEnum<int>);
// The type given to the macro has to be the real underlying type, as it sets the size and the
// range of the values.
static_assert(std::is_same_v<std::underlying_type_t<EFlags>, std::uint8_t>);
static_assert(!std::is_convertible_v<EMap, int>, "the macro declares a scoped enumeration");
// Counts the declared members, not the range of values, which goes from 0 to 42.
static_assert(RQTools::EnumCount<EMap>() == 6);
static_assert(RQTools::EnumMemberName(EMap::Tower) == "Tower");
static_assert(RQTools::EnumParse<EMap>("Count") == EMap::Count);
static_assert(RQTools::EnumTypeName<Durazad::EPhase>() == "EPhase");

// --- Names ---

struct NameCase {
  std::string expected;
  std::string actual;
};

// A number without a member is written in decimal according to the underlying type. For EFlags, 6
// is B | C, which no member stands for, so it becomes "6" and is not split into names. The 8-bit
// types must give digits and not a character, and the unsigned 64-bit type must not turn negative.
TEST(EnumTest, NamesMembersAndNumbersNonMembers) {
  const NameCase cases[] = {
      {"Basilique", EnumName(EMap::Basilique)},
      {"Docks", EnumName(EMap::Docks)},
      {"Tower", EnumName(EMap::Tower)},  // follows an explicit value
      {"InteractiveTester", EnumName(EMap::InteractiveTester)},
      {"Packed", EnumName(EMap::Packed)},
      {"7", EnumName(static_cast<EMap>(7))},  // in a gap
      {"-3", EnumName(static_cast<EMap>(-3))},
      {"AB", EnumName(EFlags::AB)},
      {"Top", EnumName(EFlags::Top)},
      {"6", EnumName(static_cast<EFlags>(6))},  // a combination without a member
      {"200", EnumName(static_cast<EFlags>(200))},
      {"Minus", EnumName(ESigned::Minus)},
      {"First", EnumName(ESigned::Zero)},  // an alias: the first declared name wins
      {"-128", EnumName(static_cast<ESigned>(-128))},
      {"Huge", EnumName(EWide::Huge)},
      {"AlmostHuge", EnumName(EWide::AlmostHuge)},
      {"18446744073709551614", EnumName(static_cast<EWide>(0xFFFFFFFFFFFFFFFEull))},  // unsigned text
      {"InvalidLeave", EnumName(Durazad::EPhase::InvalidLeave)},
      {"Red", EnumName(Logger::EColor::Red)},
      {"M69", EnumName(EBig::M69)},
      {"70", EnumName(static_cast<EBig>(70))},
  };
  for (const NameCase& c : cases)
    EXPECT_EQ(c.actual, c.expected);
}

// Members without a value continue from the one before, so Tower is 5 + 1 = 6. AB is 1 | 2 = 3 and
// Red is 40 + 1 = 41.
TEST(EnumTest, ExplicitValuesAreThoseOfTheDeclaration) {
  EXPECT_EQ(static_cast<int>(EMap::Tower), 6);
  EXPECT_EQ(static_cast<int>(EMap::Packed), 42);
  EXPECT_EQ(static_cast<int>(EFlags::AB), 3);
  EXPECT_EQ(static_cast<int>(Logger::EColor::Red), 41);
  EXPECT_EQ(RQTools::EnumToUnderlying(ESigned::Minus), -1);
}

// EnumMemberName gives an empty text where EnumName would give the number, so a caller can tell a
// member from a bare value. Zero is not defined for EFlags, as its lowest member is A = 1.
TEST(EnumTest, MemberNameIsEmptyAndIsDefinedFalseForNonMembers) {
  EXPECT_EQ(RQTools::EnumMemberName(static_cast<EMap>(7)), "");
  EXPECT_FALSE(RQTools::EnumIsDefined(static_cast<EMap>(7)));
  EXPECT_FALSE(RQTools::EnumIsDefined(static_cast<EFlags>(0)));
  EXPECT_TRUE(RQTools::EnumIsDefined(EMap::InteractiveTester));
  // The index is the position in the declaration: Count has the value 12 but stands fourth, at
  // index 3.
  EXPECT_EQ(RQTools::EnumIndexOf(EMap::Count), std::optional<std::size_t>(3));
  EXPECT_EQ(RQTools::EnumIndexOf(EBig::M42), std::optional<std::size_t>(42));
  EXPECT_EQ(RQTools::EnumIndexOf(static_cast<EBig>(-1)), std::nullopt);
}

// --- Parsing ---

struct ParseCase {
  // Holds one input and the two results expected for it, from the exact parser and from the one
  // that ignores case; std::nullopt means refused.
  std::string_view text;
  std::optional<EMap> exact;
  std::optional<EMap> ignoringCase;
};

// The whole text has to match a name. Surrounding spaces are not trimmed, and neither a shortened
// nor a lengthened name is accepted. Ignoring case loosens only the case: "DOCKS" is then found, "
// Basilique" still is not.
TEST(EnumTest, ParsesExactNamesAndOptionallyIgnoresCase) {
  const ParseCase cases[] = {
      {"Basilique", EMap::Basilique, EMap::Basilique},
      {"InteractiveTester", EMap::InteractiveTester, EMap::InteractiveTester},
      {"basilique", std::nullopt, EMap::Basilique},
      {"DOCKS", std::nullopt, EMap::Docks},
      {"", std::nullopt, std::nullopt},
      {" Basilique", std::nullopt, std::nullopt},
      {"Basilique ", std::nullopt, std::nullopt},
      {"Basiliqu", std::nullopt, std::nullopt},
      {"Basiliquex", std::nullopt, std::nullopt},
      {"5", std::nullopt, std::nullopt},  // numbers are not names
      {"Docks = 5", std::nullopt, std::nullopt},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(RQTools::EnumParse<EMap>(c.text), c.exact);
    EXPECT_EQ(RQTools::EnumParseIgnoreCase<EMap>(c.text), c.ignoringCase);
  }
}

// Going from member to name and back works for each member of EBig because no two of them share a
// value. An alias is lost on the way to text, so "Zero" is parsed directly: it gives the value 0,
// whose own name reads "First".
TEST(EnumTest, ParsingEveryNameGivesItsMemberBack) {
  for (const EBig member : RQTools::EnumMembers<EBig>())
    EXPECT_EQ(RQTools::EnumParse<EBig>(EnumName(member)), member);
  EXPECT_EQ(RQTools::EnumParse<ESigned>("Zero"), ESigned::Zero);
  EXPECT_EQ(RQTools::EnumParse<EWide>("Huge"), EWide::Huge);
}

// --- Iteration and type names ---

TEST(EnumTest, MembersFollowDeclarationOrder) {
  // The begin and the end come from two separate calls, which is valid only if both calls refer to
  // the same stored sequence.
  const std::vector<EMap> members(RQTools::EnumMembers<EMap>().begin(), RQTools::EnumMembers<EMap>().end());
  EXPECT_EQ(members, (std::vector<EMap>{EMap::Basilique, EMap::Docks, EMap::Tower, EMap::Count,
                                        EMap::InteractiveTester, EMap::Packed}));
  const auto names = RQTools::EnumMemberNames<Durazad::EPhase>();
  const std::vector<std::string_view> expected{"Began",   "Stationary",   "Moved", "Leave",
                                               "Invalid", "InvalidLeave", "None"};
  EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()), expected);
  // Aliases count too: ESigned has four names but only three different values.
  EXPECT_EQ(RQTools::EnumCount<ESigned>(), 4u);
  EXPECT_EQ(RQTools::EnumCount<EBig>(), 70u);
}

// The short name leaves out the qualifier. The full name joins it to the macro's first argument
// with a dot.
TEST(EnumTest, TypeNamesAreShortAndQualified) {
  EXPECT_EQ(RQTools::EnumTypeName<EMap>(), "EMap");
  EXPECT_EQ(RQTools::EnumFullTypeName<EMap>(), "DEZuri.EMap");
  EXPECT_EQ(RQTools::EnumFullTypeName<EFlags>(), "DEZuri.Flags.EFlags");  // "::" written as "."
  EXPECT_EQ(RQTools::EnumFullTypeName<Durazad::EPhase>(), "Durazad.EPhase");
  EXPECT_EQ(RQTools::EnumTypeName<Logger::EColor>(), "EColor");
  EXPECT_EQ(RQTools::EnumFullTypeName<Logger::EColor>(), "Tests.Logger.EColor");
}

// --- Run-time identity ---

TEST(EnumTest, EnumTypeIdentifiesOneEnumeration) {
  // Two objects made for the same enumeration are equal and have the same hash, as a key in a
  // hashed container needs. A default-made EnumType is null and equals no real one.
  const RQTools::EnumType map = RQTools::EnumType::Of<EMap>();
  EXPECT_EQ(map, RQTools::EnumType::Of<EMap>());
  EXPECT_NE(map, RQTools::EnumType::Of<EOther>());  // same names and numbers, other enumeration
  EXPECT_NE(map, RQTools::EnumType());
  EXPECT_TRUE(RQTools::EnumType().IsNull());
  EXPECT_EQ(std::hash<RQTools::EnumType>()(map),
            std::hash<RQTools::EnumType>()(RQTools::EnumType::Of<EMap>()));
}

// The argument of these lookups is the value and not the position: 5 finds Docks, though it is the
// second member. Parse returns the number, since the static type is not known here.
TEST(EnumTest, EnumTypeReadsNamesAndValuesWithoutTheType) {
  const RQTools::EnumType map = RQTools::EnumType::Of<EMap>();
  EXPECT_EQ(map.Name(), "EMap");
  EXPECT_EQ(map.FullName(), "DEZuri.EMap");
  EXPECT_EQ(map.Count(), 6u);
  EXPECT_EQ(map.MemberName(5), "Docks");
  EXPECT_EQ(map.MemberName(7), "");
  EXPECT_EQ(map.ValueText(13), "InteractiveTester");
  EXPECT_EQ(map.ValueText(7), "7");
  EXPECT_EQ(map.Parse("Tower"), std::optional<std::int64_t>(6));
  EXPECT_EQ(map.ParseIgnoreCase("tower"), std::optional<std::int64_t>(6));
  EXPECT_EQ(map.Parse("tower"), std::nullopt);
  EXPECT_TRUE(map.IsDefined(12));
  EXPECT_FALSE(map.IsDefined(11));

  const RQTools::EnumType wide = RQTools::EnumType::Of<EWide>();
  // A 64-bit unsigned value passes through std::int64_t with its bits unchanged: -1 has all bits
  // set and is Huge, and -2 is read back as 2^64 - 2, which has no member and is written as an
  // unsigned number.
  EXPECT_EQ(wide.ValueText(-1), "Huge");  // the 64-bit pattern of 0xFFFF...FF
  EXPECT_EQ(wide.ValueText(-2), "18446744073709551614");

  // A null type answers with empty names and failed parses, but ValueText still writes the number.
  const RQTools::EnumType none;
  EXPECT_EQ(none.Name(), "");
  EXPECT_EQ(none.MemberName(0), "");
  EXPECT_EQ(none.Parse("Basilique"), std::nullopt);
  EXPECT_EQ(none.ValueText(3), "3");
}

}  // namespace
