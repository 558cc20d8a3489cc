/*
 * Writes category-tagged lines to the platform console and to an in-memory trace, with all
 * settings held in one mutex-guarded state. Lists, tables and values are first turned into text by
 * the recursive dump functions, and separate pieces are joined by InternalLBS; both routes end in
 * InternalLog, the single place that adds to the trace and calls the console. CanLog decides from
 * the global switch and the category table whether a line is kept. The mutex is not recursive, so
 * a function has to release it before calling another one that locks.
 */
#include "toolkit/core/log/RQLog.h"

#include "toolkit/core/value/Value.h"

#include <fmt/format.h>

#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/base/Diagnostics.h"
#include "platform/device/Application.h"
#include "platform/device/Console.h"
#include "platform/device/Time.h"
#include "platform/files/Files.h"
#include "toolkit/core/base/ClassResets.h"

namespace RQTools {
namespace {

// Lets the table be searched with a string_view without building a std::string per lookup; this
// needs is_transparent here and the transparent std::equal_to<> in the table type. The standard
// gives a string and a view of the same text equal hashes, so stored keys and searched views
// match.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};

using CategoryTable = std::unordered_map<std::string, bool, StringHash, std::equal_to<>>;

// Debug and Info are left out rather than stored as false. Lookups treat a missing category as
// off, so Log(str) lines are dropped until EnableLogType("Debug", true) adds the entry.
CategoryTable DefaultCategories() {
  CategoryTable table;
  for (const std::string_view category :
       {LogCategory::c_Warning, LogCategory::c_Warnings, LogCategory::c_Error, LogCategory::c_Errors,
        LogCategory::c_Exception, LogCategory::c_Exceptions, LogCategory::c_Infos, LogCategory::c_Object})
    table.emplace(category, true);
  return table;
}

struct LogState {
  std::mutex mutex;  // guards every field below
  std::string trace;
  std::string projectName = "#####";
  CategoryTable categories = DefaultCategories();
  std::string separator = " | ";
  std::string separatorSkipper = ": ";
  bool isLog = true;
};

// Hands out the shared state without locking it; the caller takes s.mutex before touching a field.
LogState& State() {
  return ClassState<LogState, &RQLog::ResetState>();
}

// The timed text carries its own leading blank and the untimed one does not: at game time 12.5 the
// default console line starts "##### 12.50", untimed "#####XX.XX".
std::string FormatTime(bool showTime) {
  if (!showTime) return "XX.XX";
  return fmt::format(" {:.2f}", Platform::Time::GameTime());
}

Platform::ELogLevel LevelOf(RQLog::EColor color) {
  switch (color) {
    case RQLog::EColor::Red:
      return Platform::ELogLevel::Error;
    case RQLog::EColor::Yellow:
      return Platform::ELogLevel::Warning;
    default:
      return Platform::ELogLevel::Plain;
  }
}

// The empty test comes first because front() on an empty view is undefined. A top-level dump
// starts with "[" or "{", so it is not bare and gets the time and category in front.
bool IsBareTraceMessage(std::string_view str) {
  return str.empty() || str.front() == '\n' || str.front() == ' ' || str.front() == '-';
}

std::string PieceText(const Value& piece) {
  return piece.IsNull() ? std::string("null") : piece.ToString();
}

// The elements of a byte, int or float array as values; nullopt for any other kind.
std::optional<std::vector<Value>> ArrayElements(const Value& value) {
  // Generic because the three array types differ; each element becomes a Value, so one dump
  // function serves them all. An empty array gives an empty vector, not nullopt, and is still
  // dumped as a pair of brackets.
  const auto copy = [](const auto* array) { return std::vector<Value>(array->begin(), array->end()); };
  if (const auto* bytes = value.TryGetByteArray()) return copy(bytes);
  if (const auto* ints = value.TryGetIntArray()) return copy(ints);
  if (const auto* floats = value.TryGetFloatArray()) return copy(floats);
  return std::nullopt;
}

// Names the kinds that AddString spreads over several lines, and has to stay in step with its
// branches: a kind missing here would be written by a table dump as its plain text after the key.
// Arrays are tested by kind, which avoids copying their elements.
bool IsCollection(const Value& value) {
  return value.TryGetTable() != nullptr || value.TryGetList() != nullptr ||
         value.Kind() == EValueKind::ByteArray || value.Kind() == EValueKind::IntArray ||
         value.Kind() == EValueKind::FloatArray;
}

}  // namespace

// The answer holds only for the moment of the call: the lock is released on return, and another
// thread may flip a switch before the line is written.
bool RQLog::CanLog(std::string_view type) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.isLog) return false;
  auto it = s.categories.find(type);
  return it != s.categories.end() && it->second;
}

void RQLog::InternalLog(std::string_view type, std::string_view str, EColor color, bool showTime,
                        const Context& context) {
  if (!CanLog(type)) return;
  // Built before the lock is taken, so the platform clock is not read while other threads wait.
  const std::string time = FormatTime(showTime);
  LogState& s = State();
  std::string consoleText;
  {
    std::lock_guard lock(s.mutex);
    consoleText = fmt::format("{0}{1} - {2} - {3}", s.projectName, time, type, str);
    if (IsBareTraceMessage(str)) {
      s.trace += str;
      s.trace += '\n';
    } else {
      s.trace += fmt::format("{0} - {1} - {2}\n", time, type, str);
    }
  }
  // Called after the lock is released, so a slow console does not hold up other threads and a sink
  // that logs in turn does not lock the mutex twice. Lines from two threads may therefore reach
  // the console in another order than the trace.
  Platform::Console::Write(LevelOf(color), consoleText, context);
}

// --- Plain, warning and error lines ---

void RQLog::Log(std::string_view str) {
  InternalLog(LogCategory::c_Debug, str, EColor::None, true, {});
}
void RQLog::Log(std::string_view type, std::string_view str, bool showTime) {
  InternalLog(type, str, EColor::None, showTime, {});
}
void RQLog::LogWithContext(std::string_view type, std::string_view str, bool showTime,
                           const Context& context) {
  InternalLog(type, str, EColor::None, showTime, context);
}
void RQLog::LogWithContext(std::string_view type, std::string_view str, const Context& context) {
  InternalLog(type, str, EColor::None, true, context);
}

void RQLog::LogYellow(std::string_view str) {
  InternalLog(LogCategory::c_Errors, str, EColor::Yellow, true, {});
}
void RQLog::LogYellow(std::string_view type, std::string_view str, bool showTime) {
  InternalLog(type, str, EColor::Yellow, showTime, {});
}
void RQLog::LogYellowWithContext(std::string_view type, std::string_view str, const Context& context) {
  InternalLog(type, str, EColor::Yellow, true, context);
}

void RQLog::LogRed(std::string_view str) {
  InternalLog(LogCategory::c_Errors, str, EColor::Red, true, {});
}
void RQLog::LogRed(std::string_view type, std::string_view str, bool showTime) {
  InternalLog(type, str, EColor::Red, showTime, {});
}
void RQLog::LogRedWithContext(std::string_view type, std::string_view str, const Context& context) {
  InternalLog(type, str, EColor::Red, true, context);
}

// --- Dumps ---

void RQLog::AddToString(const ValueList* list, std::string& builder, int depth) {
  // A null list is written as "null" without indentation, unlike a null table, which adds nothing.
  if (list == nullptr) {
    builder += "null\n";
    return;
  }
  Indent(builder, depth);
  builder += "[\n";
  for (const Value& item : *list)
    AddString(item, builder, depth + 1);
  Indent(builder, depth);
  builder += "]\n";
}

void RQLog::AddToString(std::span<const Value> array, std::string& builder, int depth) {
  Indent(builder, depth);
  builder += "[\n";
  for (const Value& item : array)
    AddString(item, builder, depth + 1);
  Indent(builder, depth);
  builder += "]\n";
}

void RQLog::AddToString(const ValueTable* table, std::string& builder, int depth) {
  if (table == nullptr) return;
  Indent(builder, depth);
  builder += "{\n";
  for (const auto& [key, value] : *table) {
    Indent(builder, depth + 1);
    // A nested collection starts on the line after its key, with its brackets at the key's own
    // indentation and its contents one tab deeper; a simple value stays on the key's line.
    if (IsCollection(value)) {
      builder += fmt::format("{0}:\n", key.ToString());
      AddString(value, builder, depth + 1);
    } else {
      builder += fmt::format("{0}: {1}\n", key.ToString(), value.ToString());
    }
  }
  Indent(builder, depth);
  builder += "}\n";
}

void RQLog::AddString(const Value& item, std::string& builder, int depth) {
  if (const ValueTable* table = item.TryGetTable()) {
    AddToString(table, builder, depth);
  } else if (const auto elements = ArrayElements(item)) {
    // The span looks into the vector held by elements, which lives until the end of this if chain
    // and so outlasts the call.
    AddToString(std::span<const Value>(*elements), builder, depth);
  } else if (const ValueList* list = item.TryGetList()) {
    AddToString(list, builder, depth);
  } else {
    Indent(builder, depth);
    builder += fmt::format("{0}\n", item.ToString());
  }
}

void RQLog::Log(const ValueList* list) {
  Log("Debug", list, true);
}
void RQLog::Log(std::string_view type, const ValueList* list, bool showTime) {
  std::string text;
  AddToString(list, text, 0);
  InternalLog(type, text, EColor::None, showTime, {});
}
void RQLog::Log(std::span<const Value> array) {
  Log("Debug", array, true);
}
void RQLog::Log(std::string_view type, std::span<const Value> array, bool showTime) {
  std::string text;
  AddToString(array, text, 0);
  InternalLog(type, text, EColor::None, showTime, {});
}
void RQLog::Log(const ValueTable* table) {
  Log("Debug", table, true);
}
// A null table leaves the text empty: the console gets a line with no message and the trace just a
// line break.
void RQLog::Log(std::string_view type, const ValueTable* table, bool showTime) {
  std::string text;
  AddToString(table, text, 0);
  Log(type, std::string_view(text), showTime);
}

// Only the outermost value is judged here. A byte, int or float array passed directly is written
// as its text form, while the same array inside a list or table is dumped element by element.
void RQLog::LogObject(std::string_view type, const Value& obj, bool showTime) {
  if (const ValueList* list = obj.TryGetList()) {
    Log(type, list, showTime);
  } else if (const ValueTable* table = obj.TryGetTable()) {
    Log(type, table, showTime);
  } else {
    Log(type, std::string_view(obj.ToString()), showTime);
  }
}

// --- Joined pieces ---

void RQLog::InternalLB(std::string_view type, EColor color, const Context& context,
                       std::span<const Value> objs) {
  // Tested before the pieces are turned into text, so a switched-off category costs no
  // conversions.
  if (objs.empty() || !CanLog(type)) return;
  std::vector<std::string> texts;
  texts.reserve(objs.size());
  for (const Value& piece : objs)
    texts.push_back(PieceText(piece));
  // The views are taken only once texts is complete, because moving a short string can move its
  // characters and leave a view dangling.
  std::vector<std::string_view> views(texts.begin(), texts.end());
  InternalLBS(type, color, context, views);
}

void RQLog::InternalLBS(std::string_view type, EColor color, const Context& context,
                        std::span<const std::string_view> objs) {
  if (objs.empty() || !CanLog(type)) return;
  std::string separator;
  std::string skipper;
  {
    LogState& s = State();
    // Both settings are copied under one lock, so the line uses a matching pair, and the lock is
    // gone before InternalLog takes it again.
    std::lock_guard lock(s.mutex);
    separator = s.separator;
    skipper = s.separatorSkipper;
  }
  std::string line;
  for (std::size_t i = 0; i < objs.size(); ++i) {
    line += objs[i];
    const bool last = i + 1 == objs.size();
    // With the default settings the pieces "HP: ", "5", "max" give "HP: 5 | max". The empty test
    // is needed because every text ends with an empty skipper, which would suppress all
    // separators.
    if (!last && !(objs[i].ends_with(skipper) && !skipper.empty())) line += separator;
  }
  InternalLog(type, line, color, true, context);
}

namespace {
// The views point into the caller's strings, which must outlive the logging call.
std::vector<std::string_view> Views(std::span<const std::string> objs) {
  return {objs.begin(), objs.end()};
}
}  // namespace

// std::span(objs) selects the span overload; passing objs itself would call this function again
// without end.
void RQLog::LB(std::string_view type, std::initializer_list<Value> objs) {
  LB(type, std::span(objs));
}

void RQLog::LBC(std::string_view type, const Context& context, std::initializer_list<Value> objs) {
  LBC(type, context, std::span(objs));
}

void RQLog::LBError(std::string_view type, std::initializer_list<Value> objs) {
  LBError(type, std::span(objs));
}

void RQLog::LBCError(std::string_view type, const Context& context, std::initializer_list<Value> objs) {
  LBCError(type, context, std::span(objs));
}

void RQLog::LB(std::string_view type, std::span<const Value> objs) {
  InternalLB(type, EColor::None, {}, objs);
}
void RQLog::LBS(std::string_view type, std::span<const std::string> objs) {
  InternalLBS(type, EColor::None, {}, Views(objs));
}
void RQLog::LBS(std::string_view type, std::initializer_list<std::string_view> objs) {
  InternalLBS(type, EColor::None, {}, std::span(objs.begin(), objs.size()));
}
void RQLog::LBC(std::string_view type, const Context& context, std::span<const Value> objs) {
  InternalLB(type, EColor::None, context, objs);
}
void RQLog::LBCS(std::string_view type, const Context& context, std::span<const std::string> objs) {
  InternalLBS(type, EColor::None, context, Views(objs));
}
void RQLog::LBError(std::string_view type, std::span<const Value> objs) {
  InternalLB(type, EColor::Red, {}, objs);
}
void RQLog::LBSError(std::string_view type, std::span<const std::string> objs) {
  InternalLBS(type, EColor::Red, {}, Views(objs));
}
void RQLog::LBCError(std::string_view type, const Context& context, std::span<const Value> objs) {
  InternalLB(type, EColor::Red, context, objs);
}
void RQLog::LBCSError(std::string_view type, const Context& context, std::span<const std::string> objs) {
  InternalLBS(type, EColor::Red, context, Views(objs));
}

// --- Control and read-back ---

void RQLog::EnableLogType(std::string_view type, bool b) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.categories.find(type);
  // An unknown category is added even when b is false. The key is copied into the table, so the
  // caller's text need not stay alive.
  if (it == s.categories.end()) {
    s.categories.emplace(std::string(type), b);
  } else {
    it->second = b;
  }
}

bool RQLog::IsLogTypeEnabled(std::string_view type) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.categories.find(type);
  return it != s.categories.end() && it->second;
}

bool RQLog::ReportInvalidEnumCategory() {
  // The line of the toolkit's validity check, written here so that the logger needs nothing above it.
  LogRedWithContext(LogCategory::c_Error, "Logger.IsLogTypeEnabled.type is invalid", {});
  // Reached even when the line above was dropped because Error or the whole log is switched off.
  Platform::Diagnostics::DebugBreak();
  return false;
}

void RQLog::SetProjectName(std::string_view projName) {
  if (projName.empty()) return;
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.projectName = std::string(projName);
  // The blank sets the name apart from untimed text, as in "Game XX.XX"; a timed line then shows
  // two blanks.
  if (!s.projectName.ends_with(' ')) s.projectName += ' ';
}

std::string RQLog::ProjectName() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.projectName;
}

// Returns a copy, as the other text getters do, because a reference would be read after the lock
// is released.
std::string RQLog::Serparator() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.separator;
}

void RQLog::SetSerparator(std::string_view separator) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.separator = std::string(separator);
}

std::string RQLog::SerparatorSkipper() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.separatorSkipper;
}

// An empty skipper turns the exception off, so every piece but the last is followed by the
// separator.
void RQLog::SetSerparatorSkipper(std::string_view skipper) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.separatorSkipper = std::string(skipper);
}

bool RQLog::IsLog() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.isLog;
}

// Leaves the category switches as they are, so turning the log on again brings back the same
// selection.
void RQLog::SetIsLog(bool isLog) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.isLog = isLog;
}

std::string RQLog::LogAsString() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.trace;
}

// The trace is copied under the lock and written after its release, so logging can go on during
// the file access. It is not cleared, so a later save contains the earlier lines again.
std::string RQLog::SaveLogs(std::string_view name, std::string_view title) {
  const std::string text = fmt::format("{0}\n{1}", title, LogAsString());
  Platform::Files::WriteAllText(Platform::Application::PersistentDataPath() + "/Logs/" + std::string(name),
                                text);
  return text;
}

// Sets the fields one by one because a mutex cannot be assigned. The values repeat the
// initialisers in LogState, and the two places have to be changed together.
void RQLog::ResetState() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.trace.clear();
  s.projectName = "#####";
  s.categories = DefaultCategories();
  s.separator = " | ";
  s.separatorSkipper = ": ";
  s.isLog = true;
}

}  // namespace RQTools
