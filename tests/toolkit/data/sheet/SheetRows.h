#pragma once
// Row classes of the sheet tests, registered with the row-type registry.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/core/base/Enum.h"
#include "toolkit/data/sheet/BaseTBL.h"
#include "toolkit/data/sheet/TBLRowTypes.h"

namespace SheetTest {

RQ_ENUM(SheetTest, EMood, int, Calm, Angry, Sleepy)

// One member of every kind.
class MoodTBL : public RQTools::BaseTBL {
  RQ_TYPE_NAME(SheetTest, MoodTBL)

 public:
  std::string Name;  // a property
  float Speed = 0;
  double Weight = 0;
  bool Flag = false;
  std::int16_t Small = 0;
  std::uint16_t USmall = 0;
  std::int32_t Count = 0;
  std::uint32_t UCount = 0;
  std::int64_t Big = 0;
  std::uint64_t UBig = 0;
  EMood Mood = EMood::Calm;
  std::vector<std::string> Tags;
  std::vector<int> Numbers;
  std::vector<EMood> Moods;
  std::array<int, 3> Slots{};
  std::string id;
};
RQ_TBL_ROW(MoodTBL, (Name), Speed, Weight, Flag, Small, USmall, Count, UCount, Big, UBig, Mood, Tags, Numbers,
           Moods, Slots, id)

// A small row class as the game's settings are: an id property and a few fields.
class SettingsTBL : public RQTools::BaseTBL {
  RQ_TYPE_NAME(SheetTest, SettingsTBL)

 public:
  std::string Id;
  float Value = 0;
  std::vector<float> Range;
};
RQ_TBL_ROW(SettingsTBL, (Id), Value, Range)

// Rows with no id member at all.
class CameraTBL : public RQTools::BaseTBL {
  RQ_TYPE_NAME(SheetTest, CameraTBL)

 public:
  float Zoom = 0;
};
RQ_TBL_ROW(CameraTBL, (), Zoom)

}  // namespace SheetTest

namespace SheetTestOther {

// Shares its short name with SheetTest::CameraTBL: only its full name finds it.
class CameraTBL : public RQTools::BaseTBL {
  RQ_TYPE_NAME(SheetTestOther, CameraTBL)

 public:
  int Lens = 0;
};
RQ_TBL_ROW(CameraTBL, (), Lens)

}  // namespace SheetTestOther
