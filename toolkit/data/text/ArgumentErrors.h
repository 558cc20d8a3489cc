#pragma once
// ArgumentError, ArgumentRangeError: what an operation of the text utilities raises for an argument
// it cannot take; TextFormatError: what it raises for a text that is not in the form it reads.
//
// The message (what()) is the operation's own text, exactly; the argument errors also carry the name of the
// parameter at fault ("lastCharBitLength"), so that a caller can tell two refusals of one operation apart
// without parsing the message.

#include <stdexcept>
#include <string>
#include <utility>

namespace RQTools {

class ArgumentError : public std::invalid_argument {
 public:
  ArgumentError(std::string paramName, const std::string& message)
      : std::invalid_argument(message), m_ParamName(std::move(paramName)) {}
  const std::string& ParamName() const noexcept { return m_ParamName; }

 private:
  std::string m_ParamName;
};

// An argument outside the range the operation accepts.
class ArgumentRangeError : public std::out_of_range {
 public:
  ArgumentRangeError(std::string paramName, const std::string& message)
      : std::out_of_range(message), m_ParamName(std::move(paramName)) {}
  const std::string& ParamName() const noexcept { return m_ParamName; }

 private:
  std::string m_ParamName;
};

class TextFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace RQTools
