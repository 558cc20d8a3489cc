#pragma once
// RQLog: the system's category logger (static). Every line belongs to a category, a free-form text
// such as "Error" or "FSM" (the shared ones are in LogCategory.h). A line is written only while the
// global switch `IsLog` is on and its category is in the table and switched on; it then goes to the
// platform console, at the level of its colour, and is appended to the in-memory trace (the forms
// at Log).
// Invariants: numbers are written in the invariant form, whatever the locale. The category test comes
// before the time text and the joining of pieces; the dumps of lists, tables and values are built first.
// Ownership: the category table, the trace and the settings are class-wide (reset through ClassResets)
// and guarded by one lock: lines may come from a worker thread (those pass showTime false, so the game
// clock is only read on the main thread). A context object is only handed on to the console.
// Failures: an invalid enumeration category is logged and gives false (IsLogTypeEnabled). SaveLogs
// lets a file error (Platform::Files::IOError) go to the caller. A console sink that throws is ignored.

#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Ref.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/log/LogCategory.h"

namespace RQTools {

// The logger takes values by reference only, so that a file that writes lines needs none of the
// value headers; a file that logs values includes toolkit/core/value/Value.h for them.
class Value;
class ValueList;
class ValueTable;

class RQLog {
 public:
  RQ_NESTED_ENUM(RQTools.RQLog, EColor, int, None = 0, Yellow = 1, Red = 2)

  using Context = Platform::ObjectRef;

  // --- Plain lines ---
  // The console gets the project name, the time text, the category and the message; the trace the
  // same without the project name, or the bare message when it is empty or starts with a line break,
  // a blank or "-". The time text is the game clock in seconds with two decimals, or XX.XX untimed.
  static void Log(std::string_view str);  // category "Debug"
  template <std::same_as<bool> B>
  static void Log(std::string_view str, B showTime) {
    InternalLog(LogCategory::c_Debug, str, EColor::None, showTime, {});
  }
  static void Log(std::string_view type, std::string_view str, bool showTime = true);
  static void LogWithContext(std::string_view type, std::string_view str, bool showTime,
                             const Context& context);
  static void LogWithContext(std::string_view type, std::string_view str, const Context& context);

  // --- Warning-level lines ---
  static void LogYellow(std::string_view str);  // category "Errors"
  static void LogYellow(std::string_view type, std::string_view str, bool showTime = true);
  static void LogYellowWithContext(std::string_view type, std::string_view str, const Context& context);

  // --- Error-level lines ---
  static void LogRed(std::string_view str);  // category "Errors"
  static void LogRed(std::string_view type, std::string_view str, bool showTime = true);
  static void LogRedWithContext(std::string_view type, std::string_view str, const Context& context);

  // --- Collection dumps (plain level; category "Debug" without a type) ---
  static void Log(const ValueList* list);
  static void Log(std::string_view type, const ValueList* list, bool showTime = true);
  static void Log(std::span<const Value> array);
  static void Log(std::string_view type, std::span<const Value> array, bool showTime = true);
  static void Log(const ValueTable* table);
  static void Log(std::string_view type, const ValueTable* table, bool showTime = true);
  // Any value: a list or a table is dumped, anything else written as its text form.
  template <std::same_as<Value> V>
  static void Log(const V& obj) {
    LogObject(LogCategory::c_Debug, obj, true);
  }
  template <std::same_as<Value> V>
  static void Log(std::string_view type, const V& obj, bool showTime = true) {
    LogObject(type, obj, showTime);
  }

  // --- Joined pieces: "a | b | c", no separator after a piece ending with ": ". Always timed. ---
  static void LB(std::string_view type, std::initializer_list<Value> objs);
  static void LB(std::string_view type, std::span<const Value> objs);
  static void LBS(std::string_view type, std::span<const std::string> objs);
  static void LBS(std::string_view type, std::initializer_list<std::string_view> objs);
  static void LBC(std::string_view type, const Context& context, std::initializer_list<Value> objs);
  static void LBC(std::string_view type, const Context& context, std::span<const Value> objs);
  static void LBCS(std::string_view type, const Context& context, std::span<const std::string> objs);
  static void LBError(std::string_view type, std::initializer_list<Value> objs);
  static void LBError(std::string_view type, std::span<const Value> objs);
  static void LBSError(std::string_view type, std::span<const std::string> objs);
  static void LBCError(std::string_view type, const Context& context, std::initializer_list<Value> objs);
  static void LBCError(std::string_view type, const Context& context, std::span<const Value> objs);
  static void LBCSError(std::string_view type, const Context& context, std::span<const std::string> objs);

  // --- Control and read-back ---
  static void EnableLogType(std::string_view type, bool b);
  // The category's switch; false for a category not in the table. Ignores IsLog.
  static bool IsLogTypeEnabled(std::string_view type);
  // The same for a category named by an enumeration member; a value that is no member fails the
  // validity check and gives false.
  template <RQEnum T>
  static bool IsLogTypeEnabled(T type) {
    if (!EnumIsDefined(type)) return ReportInvalidEnumCategory();
    return IsLogTypeEnabled(std::string_view(EnumName(type)));
  }

  // Ignored when empty; otherwise stored with a blank added unless it already ends with one.
  static void SetProjectName(std::string_view projName);
  static std::string ProjectName();
  static std::string Serparator();
  static void SetSerparator(std::string_view separator);
  static std::string SerparatorSkipper();
  static void SetSerparatorSkipper(std::string_view skipper);
  static bool IsLog();
  static void SetIsLog(bool isLog);

  // The whole trace.
  static std::string LogAsString();
  // Writes the title and the trace to <persistent data folder>/Logs/<name>; returns the text.
  static std::string SaveLogs(std::string_view name, std::string_view title);

  // --- Dumps, public for other formatters (depth counts tabs of indentation) ---
  static void AddToString(const ValueList* list, std::string& builder, int depth);
  static void AddToString(std::span<const Value> array, std::string& builder, int depth);
  template <class T>
  static void AddToString(const std::vector<T>* list, std::string& builder, int depth) {
    if (list == nullptr) {
      builder += "null\n";
      return;
    }
    Indent(builder, depth);
    builder += "[\n";
    for (const T& item : *list)
      AddString(Value(item), builder, depth + 1);
    Indent(builder, depth);
    builder += "]\n";
  }
  static void AddString(const Value& item, std::string& builder, int depth);

  // Puts every class-wide setting back as at start-up (tests).
  static void ResetState();

 private:
  static void InternalLog(std::string_view type, std::string_view str, EColor color, bool showTime,
                          const Context& context);
  static void InternalLB(std::string_view type, EColor color, const Context& context,
                         std::span<const Value> objs);
  static void InternalLBS(std::string_view type, EColor color, const Context& context,
                          std::span<const std::string_view> objs);
  static void LogObject(std::string_view type, const Value& obj, bool showTime);
  static void AddToString(const ValueTable* table, std::string& builder, int depth);
  static void Indent(std::string& builder, int depth) {
    builder.append(static_cast<std::size_t>(depth), '\t');
  }
  static bool ReportInvalidEnumCategory();
  static bool CanLog(std::string_view type);
};

}  // namespace RQTools
