#pragma once
// LogCategory: the names of the logger's shared categories, as they appear in every line and in the
// category table. A class with a category of its own ("Save", "FSMState") keeps it beside itself as
// c_Tag. The texts are part of the log's stored form: never change one. Each is a view of a literal,
// valid for the whole run; the logger's table starts with all of them switched on but Debug and Info.

#include <string_view>

namespace RQTools {

struct LogCategory {
  static constexpr std::string_view c_Debug = "Debug";    // plain lines without a category
  static constexpr std::string_view c_Error = "Error";    // failures of an operation
  static constexpr std::string_view c_Errors = "Errors";  // coloured lines without a category
  static constexpr std::string_view c_Warning = "Warning";
  static constexpr std::string_view c_Warnings = "Warnings";
  static constexpr std::string_view c_Exception = "Exception";
  static constexpr std::string_view c_Exceptions = "Exceptions";
  static constexpr std::string_view c_Info = "Info";
  static constexpr std::string_view c_Infos = "Infos";
  static constexpr std::string_view c_Object = "Object";
};

}  // namespace RQTools
