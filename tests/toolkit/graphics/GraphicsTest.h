#pragma once
// The graphics tests' fixture: a fresh process with the graphics layer's start-up registrations (the
// OBJ exporter hook of the engine extensions), and readable vectors in failed expectations.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/graphics/mesh/ObjExporter.h"

namespace Platform {

inline void PrintTo(const Vector2& v, std::ostream* out) {
  *out << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* out) {
  *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

}  // namespace Platform

namespace RQTest {

class GraphicsTest : public FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    RQTools::Graphics::ObjExporter::Register();
  }
};

MATCHER_P2(Near2Of, expected, tolerance, ::testing::PrintToString(expected)) {
  const Platform::Vector2 e = expected;
  return std::fabs(arg.x - e.x) <= tolerance && std::fabs(arg.y - e.y) <= tolerance;
}

MATCHER_P2(Near3Of, expected, tolerance, ::testing::PrintToString(expected)) {
  const Platform::Vector3 e = expected;
  return std::fabs(arg.x - e.x) <= tolerance && std::fabs(arg.y - e.y) <= tolerance &&
         std::fabs(arg.z - e.z) <= tolerance;
}

// Names a parameterised case after its `Name` field.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return info.param.Name;
  }
};

// Within `tolerance` on every axis (the expected vector may be written as a braced list).
inline auto Near2(const Platform::Vector2& expected, float tolerance) {
  return Near2Of(expected, tolerance);
}
inline auto Near3(const Platform::Vector3& expected, float tolerance) {
  return Near3Of(expected, tolerance);
}

}  // namespace RQTest
