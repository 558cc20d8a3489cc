#pragma once
// BaseTBL: the base of every sheet record (one row of a sheet as an object of its row class), with the
// Skip flag and the helpers that turn list cells into vectors, colours and values in a range.
// TBLObject: a marker for row classes; nothing reads it.
//
// Invariants: a record is made by its row class's factory (TBLRowTypes.h) with every member at its
// default and then filled cell by cell; Skip (the column "Skip") removes the row from TBL::GetSheet.
// The helpers are pure except Range with a negative t, which draws from the shared Lehmer generator.
// Ownership: records are shared (std::shared_ptr) between the sheet data and every list handed out,
// so a change to a record shows wherever it is held. Main thread only.
// Failures: Range of a missing list writes the engine error "LevelModule.Range() failed - values ==
// null" and gives 0; missing components of a list are filled as each helper says; nothing is thrown.

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "toolkit/core/base/TypeName.h"

namespace RQTools {

struct TBLObject {};

class BaseTBL {
  RQ_TYPE_NAME(RQTools, BaseTBL)

 public:
  virtual ~BaseTBL() = default;

  bool Skip = false;

  // (lst[0], lst[1]) and (lst[0], lst[1], lst[2]); missing components, or a missing list, are 0.
  static Platform::Vector2 GetVector2(const std::vector<float>* lst);
  static Platform::Vector3 GetVector3(const std::vector<float>* lst);
  // r, g, b, a from lst[0..3]: integers as bytes (their low 8 bits) divided by 255, missing ones 255;
  // floats as they are, missing ones 1. So (255, 0) is magenta and an empty list opaque white.
  static Platform::Color GetColor(const std::vector<int>* lst);
  static Platform::Color GetColor(const std::vector<float>* lst);
  // A value in the range the first two elements give: none gives 0, one gives it. Otherwise the
  // linear interpolation from values[0] to values[1] at t clamped to [0, 1] (a negative t is a random
  // draw in [0, 1] from Lehmer), in single precision; the integer form truncates toward zero. Equal
  // ends give values[0] without a draw; the float form also gives values[0] when values[0] >=
  // values[1], the integer form interpolates downwards too.
  static int Range(const std::vector<int>* values, float t);
  static float Range(const std::vector<float>* values, float t);

  // The same on lists held by value.
  static Platform::Vector2 GetVector2(const std::vector<float>& lst) { return GetVector2(&lst); }
  static Platform::Vector3 GetVector3(const std::vector<float>& lst) { return GetVector3(&lst); }
  static Platform::Color GetColor(const std::vector<int>& lst) { return GetColor(&lst); }
  static Platform::Color GetColor(const std::vector<float>& lst) { return GetColor(&lst); }
  static int Range(const std::vector<int>& values, float t) { return Range(&values, t); }
  static float Range(const std::vector<float>& values, float t) { return Range(&values, t); }
};

}  // namespace RQTools
