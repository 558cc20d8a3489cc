#pragma once
// NotImplementedError: thrown when an operation meets a case it has no behaviour for, such as an
// enumeration value outside the members it handles. A std::logic_error whose message names that case
// (Matht::EloRateAddition gives the value's number); the exception holds its own copy of the text.

#include <stdexcept>
#include <string>

namespace RQTools {

class NotImplementedError : public std::logic_error {
 public:
  explicit NotImplementedError(const std::string& message) : std::logic_error(message) {}
};

}  // namespace RQTools
