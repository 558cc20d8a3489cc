#pragma once
// Names a case of a parameterised test after its `name` field, so that each case runs and reports as
// "Cases/SuiteTest.Behaviour/ItsName". A name holds letters, digits and underscores only.

#include <gtest/gtest.h>

#include <string>

namespace RQTest {

struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace RQTest
