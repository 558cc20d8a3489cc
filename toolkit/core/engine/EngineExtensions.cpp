/*
 * Gives scene objects, numbers, text and vectors their helper functions; the only state kept
 * between calls is the pair of OBJ export hooks, which must be registered before an export does
 * more than log an error. Text to be parsed first has its commas turned into points or dropped, is
 * then split into sign, digits and exponent, and is finally built into an exact int or a
 * once-rounded float or double. The turning calls narrow down to the two quaternion overloads of
 * RotateTowards, most of them through LookTowards. Hierarchy helpers walk parent links upwards or
 * children downwards, and the angle helpers hand their work to Matht.
 */
#include "toolkit/core/engine/EngineExtensions.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "platform/base/Diagnostics.h"
#include "platform/device/Application.h"
#include "platform/math/QuaternionMath.h"
#include "platform/render/Camera.h"
#include "platform/render/Collider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/base/FloatToInt.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/math/Matht.h"

namespace RQTools {

namespace {

struct ExtensionsState {
  // Either hook may be empty on its own; each export looks only at the one it needs.
  EngineExtensions::ObjExportHooks Hooks;
};

// ResetState is passed as the reset function of this state and itself calls State(), so it has to
// assign a new value in place and cannot replace the object.
ExtensionsState& State() {
  return ClassState<ExtensionsState, &EngineExtensions::ResetState>();
}

// Shared by both exports so that a missing hook ends in a logged error and a normal return, not in
// a call through an empty hook.
void ReportNoObjExporter() {
  RQLog::LogRed(LogCategory::c_Error, "EngineExtensions.ToOBJ() failed - no OBJ exporter is registered");
}

}  // namespace

// Drops both hooks, so an exporter has to be registered again before the next ToOBJ.
void EngineExtensions::ResetState() {
  State() = ExtensionsState{};
}

// --- OBJ export ----------------------------------------------------------------------------------------

void EngineExtensions::SetObjExporter(ObjExportHooks hooks) {
  // Replaces both hooks together: a hook left empty in the argument also clears the one registered
  // earlier.
  State().Hooks = std::move(hooks);
}

// True only with both hooks set. A single registered hook still serves its own ToOBJ overload
// although this returns false.
bool EngineExtensions::HasObjExporter() {
  const ObjExportHooks& hooks = State().Hooks;
  return hooks.MeshFilterToFile && hooks.SkinnedMeshToFile;
}

// The result ends in "/", so callers append a file name directly. Two levels are climbed from the
// data path: folder "Props" gives "<data path>/../../Exports/Props/". The folder is only named
// here, not created.
std::string EngineExtensions::ObjExportFolder(std::string_view folder) {
  return Platform::Application::DataPath() + "/../../Exports/" + std::string(folder) + "/";
}

// The hook receives the folder and the full file path separately: for a renderer named "Crate" and
// folder "Props" these end in "Exports/Props/" and "Exports/Props/Crate.obj".
void EngineExtensions::ToOBJ(const Platform::Ref<Platform::SkinnedMeshRenderer>& smr, std::string_view folder) {
  const std::string name = smr->Name();
  const auto hook = State().Hooks.SkinnedMeshToFile;  // a copy: the hook may replace the hooks
  if (!hook) return ReportNoObjExporter();
  const std::string path = ObjExportFolder(folder);
  hook(smr, path, path + name + ".obj");
}

void EngineExtensions::ToOBJ(const Platform::Ref<Platform::MeshFilter>& mf, std::string_view folder) {
  ToOBJ(mf, folder, mf->Name());
}

void EngineExtensions::ToOBJ(const Platform::Ref<Platform::MeshFilter>& mf, std::string_view folder,
                             std::string_view name) {
  // Nothing else in this overload touches the mesh filter before the hook gets it, since the name
  // comes in separately, so a dead reference has to be stopped here.
  if (!mf) throw Platform::MissingObjectError("ToOBJ: the mesh filter was destroyed or never set");
  const auto hook = State().Hooks.MeshFilterToFile;
  if (!hook) return ReportNoObjExporter();
  const std::string path = ObjExportFolder(folder);
  hook(mf, path, path + std::string(name) + ".obj");
}

// --- Validity ------------------------------------------------------------------------------------------

bool EngineExtensions::Check(bool present, std::string_view objName, bool debugBreak,
                             const ObjectRef& context) {
  // The result is simply `present`, so a caller can test and report in one expression; the log and
  // the break happen only on the failing path.
  if (present) return true;
  RQLog::LogRedWithContext(LogCategory::c_Error, std::string(objName) + " is invalid", context);
  // Breaks after logging, so the message is already out when execution stops.
  if (debugBreak) Platform::Diagnostics::DebugBreak();
  return false;
}

void EngineExtensions::ReportEmptyInterface() {
  // A destroyed engine object has no name left to show: its text is "null".
  RQLog::Log(LogCategory::c_Warning, "The interface object null was \"empty\"");
}

void EngineExtensions::ReportNonInterface(std::string_view fullTypeName) {
  RQLog::Log(LogCategory::c_Warning,
             fmt::format("SafeConvert is uselesswith non-interface type - used here: {0}", fullTypeName));
}

// --- Number parsing ------------------------------------------------------------------------------------

namespace {

constexpr std::string_view c_Currency = "\xC2\xA4";  // "¤", the invariant currency sign
// Beyond this size a decimal exponent over- or underflows every supported type whatever the digits,
// so larger exponents are held at it and cannot overflow the arithmetic.
constexpr std::int64_t c_ExponentLimit = 100'000'000;

// The range '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return. Plain
// comparisons do not depend on the locale and are well defined for the bytes of multi-byte
// characters, which may be negative as char.
bool IsWhite(char c) noexcept {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}
// Folds only the letters A to Z; other bytes must match exactly. The size test comes first because
// std::equal reads as many characters from `b` as `a` has.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) {
             return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
           };
           return lower(x) == lower(y);
         });
}

// Returns a view into the caller's buffer, so the result lives only as long as that text.
// All-white text gives an empty view.
std::string_view Trim(std::string_view text) noexcept {
  while (!text.empty() && IsWhite(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back()))
    text.remove_suffix(1);
  return text;
}

// A number split into its parts: value = (negative ? -1 : 1) * 0.<digits> scaled so that the decimal
// point stands after `integerDigits` digits, times 10^exponent.
struct DecimalNumber {
  bool negative = false;
  std::string digits;  // integer digits, then fraction digits, as written
  // "12.50e3" is held as digits "1250", integerDigits 2 and exponent 3. For ".5" this is 0, and
  // for "5." it equals the number of digits.
  std::size_t integerDigits = 0;
  std::int64_t exponent = 0;  // the written exponent, held within c_ExponentLimit
};

// Reads "digits [. digits] [e [sign] digits]" from the front of `text`; at least one mantissa digit.
bool ReadNumber(std::string_view& text, DecimalNumber& number) {
  std::size_t i = 0;
  while (i < text.size() && IsDigit(text[i]))
    number.digits += text[i++];
  // Taken before the fraction digits are appended to the same string; this count is all that
  // records where the point stood.
  number.integerDigits = number.digits.size();
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i]))
      number.digits += text[i++];
  }
  // Refuses a lone "." and an exponent without a mantissa, while "5." and ".5" pass.
  if (number.digits.empty()) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool negativeExponent = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
    if (j >= text.size() || !IsDigit(text[j])) return false;  // an "e" must be followed by digits
    std::int64_t exponent = 0;
    while (j < text.size() && IsDigit(text[j])) {
      // Capped after every digit, so the intermediate value never exceeds 10 * 100,000,000 + 9,
      // however many exponent digits follow. The digits are still consumed, so a huge exponent is
      // not mistaken for trailing text.
      exponent = std::min(exponent * 10 + (text[j] - '0'), c_ExponentLimit);
      ++j;
    }
    number.exponent = negativeExponent ? -exponent : exponent;
    i = j;
  }
  // The text moves forward only on success; whatever follows the number is left for the caller to
  // judge.
  text.remove_prefix(i);
  return true;
}

// Reads the signs, parentheses and currency signs around a number. At most one sign and one currency
// sign; parentheses enclose everything else and exclude a sign.
struct Affixes {
  // Signs and currency signs are only counted while reading. The limit of one each is applied by
  // ReadDecimal at the end, because they may stand on either side of the number.
  int signs = 0;
  int currencies = 0;
  bool negative = false;
  bool openParen = false;
  bool closeParen = false;
};

// Consumes one affix from the front of `text` and returns true, or returns false and leaves the
// text alone. `leading` tells which side of the number is being read, and so which parenthesis is
// allowed.
bool ReadAffix(std::string_view& text, Affixes& affixes, bool leading) {
  // Handled ahead of the single-character cases because the currency sign takes two bytes in UTF-8
  // and must be removed whole.
  if (text.starts_with(c_Currency)) {
    ++affixes.currencies;
    text.remove_prefix(c_Currency.size());
    return true;
  }
  if (text.empty()) return false;
  const char c = text.front();
  if (c == '+' || c == '-') {
    ++affixes.signs;
    affixes.negative = c == '-';
  } else if (leading && c == '(' && affixes.signs == 0 && affixes.currencies == 0 && !affixes.openParen) {
    affixes.openParen = true;  // only as the very first character
  } else if (!leading && c == ')' && !affixes.closeParen) {
    affixes.closeParen = true;
  } else {
    return false;
  }
  text.remove_prefix(1);
  return true;
}

// The whole text as a number with its affixes; nullopt when it is not one.
std::optional<DecimalNumber> ReadDecimal(std::string_view text) {
  // Only the outer white space is dropped. White space between an affix and the digits is no
  // affix, so "- 5" is refused.
  text = Trim(text);
  Affixes affixes;
  // Each pass removes at least one byte or returns, so the loop ends. It stops at a digit or a
  // point, where ReadNumber takes over.
  while (!text.empty() && !IsDigit(text.front()) && text.front() != '.') {
    if (!ReadAffix(text, affixes, true)) return std::nullopt;
  }
  DecimalNumber number;
  if (!ReadNumber(text, number)) return std::nullopt;
  while (!text.empty()) {
    if (affixes.closeParen || !ReadAffix(text, affixes, false)) return std::nullopt;  // ")" comes last
  }
  // Checked over both sides together: "5-" is accepted as -5, but "-5-" has two signs and is
  // refused.
  if (affixes.signs > 1 || affixes.currencies > 1) return std::nullopt;
  // Refuses "(5" and "5)" alike.
  if (affixes.openParen != affixes.closeParen) return std::nullopt;
  if (affixes.openParen && affixes.signs > 0) return std::nullopt;
  // Parentheses alone make a number negative, as in accounting: "(5)" is -5. A sign has already
  // been ruled out in that case, so the two cannot cancel out.
  number.negative = affixes.openParen || affixes.negative;
  return number;
}

// "NaN", "Infinity" and "-Infinity" (with an optional "+", any letter case).
template <class F>
std::optional<F> ReadSpecial(std::string_view text) {
  // Trims for itself, as it runs on the raw text before ReadDecimal does its own trimming.
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (EqualsIgnoreCase(text, "Infinity"))
    return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
  // "+NaN" passes but "-NaN" does not; it then fails in ReadDecimal too, since a letter is no
  // affix.
  if (EqualsIgnoreCase(text, "NaN") && !negative) return std::numeric_limits<F>::quiet_NaN();
  return std::nullopt;
}

template <class F>
std::optional<F> ParseFloating(std::string_view text) {
  // Special words go first, because ReadDecimal would refuse their letters.
  if (auto special = ReadSpecial<F>(text)) return special;
  const std::optional<DecimalNumber> number = ReadDecimal(text);
  if (!number) return std::nullopt;
  // The canonical text "digits.digitsEexp" goes to from_chars, which rounds once, to F itself.
  std::string canonical;
  // The 16 spare characters cover a leading '0', the point, the 'e' and the longest exponent,
  // "-100000000", which is 13 in all.
  canonical.reserve(number->digits.size() + 16);
  canonical.append(number->digits, 0, number->integerDigits);
  // ".5" has no integer digits, so the canonical text becomes "0.5e0".
  if (canonical.empty()) canonical += '0';
  canonical += '.';
  canonical.append(number->digits, number->integerDigits);
  canonical += 'e';
  canonical += std::to_string(number->exponent);
  F value{};
  const char* end = canonical.data() + canonical.size();
  const auto result = std::from_chars(canonical.data(), end, value);
  // from_chars reports overflow and underflow alike, so a value too large gives nullopt, not
  // infinity: "1e39" fails as a float but parses as a double.
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;  // out of range
  // The sign is applied after the conversion, which sees only the magnitude; "-0" therefore comes
  // out as negative zero.
  return number->negative ? -value : value;
}

// Works on the decimal digits alone, so no floating-point rounding can creep in. A fraction or
// exponent is fine as long as the value is whole: "12.50e1" has digits "1250" and scale 1 - 2 =
// -1, loses one trailing zero and gives 125, whereas "12.5" gives nullopt.
std::optional<int> ParseInteger(std::string_view text) {
  const std::optional<DecimalNumber> number = ReadDecimal(text);
  if (!number) return std::nullopt;
  // The value is digits * 10^scale, scale = exponent - (number of fraction digits).
  const std::string& digits = number->digits;
  const std::int64_t scale =
      number->exponent - static_cast<std::int64_t>(digits.size() - number->integerDigits);
  // find_first_not_of returns npos when every digit is zero; min turns that into the length, which
  // the next line tests.
  const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
  if (first == digits.size()) return 0;  // all zeros, whatever the exponent
  // Starts with a non-zero digit from here on, which both the fraction test and the digit count
  // below rely on. It is a view into `digits`, so `number` must stay alive and unchanged.
  std::string_view significant(digits.data() + first, digits.size() - first);
  if (scale < 0) {
    // The last -scale digits are the fraction: they must all be zeros.
    const std::uint64_t fraction = static_cast<std::uint64_t>(-scale);
    // The fraction would swallow the first significant digit, which is not zero: "0.5" leaves "5"
    // with one fraction digit.
    if (fraction >= significant.size()) return std::nullopt;  // a non-zero digit lies in the fraction
    const std::string_view fractionDigits = significant.substr(significant.size() - fraction);
    if (fractionDigits.find_first_not_of('0') != std::string_view::npos) return std::nullopt;
    significant.remove_suffix(fraction);
  }
  const std::uint64_t zeros = scale > 0 ? static_cast<std::uint64_t>(scale) : 0;
  // Also bounds the loops below: a capped exponent of 100,000,000 is turned away here and never
  // multiplied out. Ten digits are at most 9,999,999,999, which fits the 64-bit magnitude.
  if (significant.size() + zeros > 10) return std::nullopt;  // more than 10 digits overflow any int
  std::int64_t magnitude = 0;
  for (char c : significant)
    magnitude = magnitude * 10 + (c - '0');
  for (std::uint64_t i = 0; i < zeros; ++i)
    magnitude *= 10;
  // Negated in 64 bits before the range test, so "-2147483648" is accepted although its magnitude
  // is one more than the largest int.
  const std::int64_t value = number->negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

// Every "," read as ".".
std::string WithDecimalPoints(std::string_view text) {
  // A comma counts as a decimal point on this path, not as a group separator: "1,5" is 1.5 and
  // "1,234" is 1.234. "1,234,567" ends up with two points and is refused by the parser.
  std::string result(text);
  std::replace(result.begin(), result.end(), ',', '.');
  return result;
}

// The text without the group separators of its integer part; nullopt for a "," anywhere else.
std::optional<std::string> WithoutGroupSeparators(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  // Any earlier digit is enough; the size of the groups is not checked, so "1,23" reads as 123.
  bool digitSeen = false;
  bool integerPart = true;
  for (const char c : text) {
    if (c == ',') {
      // Refuses ",5", where no digit precedes the comma, and "1.2,3", where the comma follows the
      // point.
      if (!integerPart || !digitSeen) return std::nullopt;
      continue;
    }
    if (IsDigit(c)) {
      digitSeen = true;
    } else if (c == '.' || c == 'e' || c == 'E') {
      // A point or an exponent letter ends the integer part for good; no later character sets it
      // back.
      integerPart = false;
    }
    result += c;
  }
  return result;
}

// Callers pass the text as they received it, before any comma was replaced, so the log shows the
// real input.
void ReportUnparsed(std::string_view kind, std::string_view text) {
  RQLog::Log(LogCategory::c_Error, fmt::format("Unable to Parse {0} from string: {1}", kind, text));
}

}  // namespace

// Fails with a log entry and the default when the value is not whole or does not fit an int:
// "1,000" reads as 1.000 and gives 1, while "1,5" gives the default.
int EngineExtensions::ParseInt(std::string_view text, int defaultValue) {
  if (const auto value = ParseInteger(WithDecimalPoints(text))) return *value;
  ReportUnparsed("int", text);
  return defaultValue;
}

// Parses as an int and only then widens, so a fraction such as "1.5" is reported and gives 0.
// Beyond 2^24 a float cannot hold every int: "16777217" comes back as 16777216.
float EngineExtensions::ParseInt(std::string_view text) {
  return static_cast<float>(ParseInt(text, 0));
}

float EngineExtensions::ParseFloat(std::string_view text, float defaultValue) {
  if (const auto value = ParseFloating<float>(WithDecimalPoints(text))) return *value;
  ReportUnparsed("float", text);
  return defaultValue;
}

// Commas are group separators here, unlike in ParseFloat: "1,234.5" gives 1234.5. Failure is told
// only by nullopt; nothing is logged.
std::optional<float> EngineExtensions::TryParseFloatAnyStyle(std::string_view text) {
  const std::optional<std::string> plain = WithoutGroupSeparators(text);
  return plain ? ParseFloating<float>(*plain) : std::nullopt;
}

std::optional<double> EngineExtensions::TryParseDoubleAnyStyle(std::string_view text) {
  const std::optional<std::string> plain = WithoutGroupSeparators(text);
  return plain ? ParseFloating<double>(*plain) : std::nullopt;
}

double EngineExtensions::ParseDouble(std::string_view text, double defaultValue) {
  if (const auto value = ParseFloating<double>(WithDecimalPoints(text))) return *value;
  ReportUnparsed("double", text);
  return defaultValue;
}

// --- Text ----------------------------------------------------------------------------------------------

std::string EngineExtensions::LimitDecimalPrecision(std::string_view text, char decimalChar,
                                                    int decimalPrecision) {
  std::string result(text);
  // A negative precision means no limit.
  if (decimalPrecision < 0) return result;
  const std::size_t point = result.find(decimalChar);
  if (point == std::string::npos) return result;
  const std::size_t keep = static_cast<std::size_t>(decimalPrecision);
  // Cuts digits off without rounding: "3.14159" with precision 2 has 5 digits after the point, is
  // resized to 1 + 1 + 2 = 4 characters and gives "3.14".
  if (result.size() - point - 1 > keep) result.resize(point + 1 + keep);
  // Keeps a digit after the point, so precision 0 turns "3.14" into "3." and then "3.0". `result`
  // cannot be empty here, as it holds at least the decimal character.
  if (result.back() == decimalChar) result += '0';
  return result;
}

std::string EngineExtensions::IndentLine(std::string_view text, int indentLevel, bool /*addNewLine*/) {
  // One tab per level; a negative level counts as none, which also keeps it from becoming a huge
  // unsigned length.
  std::string result(indentLevel > 0 ? static_cast<std::size_t>(indentLevel) : 0, '\t');
  result += text;
  result += '\n';
  return result;
}

std::string EngineExtensions::ClassNameClean(std::string_view text) {
  // Keeps what follows the last dot: "A.B.C" gives "C", and text without a dot comes back whole.
  const std::size_t dot = text.rfind('.');
  return std::string(dot == std::string_view::npos ? text : text.substr(dot + 1));
}

// --- Hierarchy and layers ------------------------------------------------------------------------------

namespace {

// The names from `node` up to (not including) `stop`, or to the top, joined top down by "/".
std::string JoinedNamesUpTo(const Platform::GameObject& node, const Platform::GameObject* stop) {
  // Holds pointers to the objects' own name strings, so nothing may rename or destroy a node until
  // the text is joined.
  std::vector<const std::string*> names;
  // If `stop` is not an ancestor of `node`, the walk simply runs to the top and gives the full
  // path.
  for (const Platform::GameObject* current = &node; current != nullptr && current != stop;) {
    names.push_back(&current->Name());
    current = current->Parent().Get();
  }
  std::string text;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (it != names.rbegin()) text += '/';
    text += **it;
  }
  return text;
}

// Recurses to the top before writing anything, so names are appended in top-down order. The call
// depth equals the depth of the node in the hierarchy.
void AppendPath(const Platform::GameObject& node, std::string& builder) {
  if (const Platform::GameObject* parent = node.Parent().Get()) AppendPath(*parent, builder);
  builder += '/';
  builder += node.Name();
}

// Sets the object before its children, and skips empty child references. SetLayer lets only layers
// 0 to 31 get this far.
void SetLayerOnSubtree(Platform::GameObject& object, int layer) {
  object.SetLayer(layer);
  for (std::size_t i = 0; i < object.ChildCount(); ++i)
    if (Platform::GameObject* child = object.Child(i).Get()) SetLayerOnSubtree(*child, layer);
}

}  // namespace

std::string EngineExtensions::GetHierarchyAsFormatedString(const ObjectRef& trans) {
  if (!IsValid(trans, "GetHierarchyAsFormatedString.trans")) return {};
  return JoinedNamesUpTo(*trans, nullptr);
}

// The root's own name is left out: for Root/A/B with root Root the result is "A/B". An object
// asked for relative to itself gives an empty string.
std::string EngineExtensions::GetHierarchyAsFormatedString(const ObjectRef& trans, const ObjectRef& root) {
  if (!IsValid(trans, "GetHierarchyAsFormatedString.trans")) return {};
  if (!IsValid(root, "GetHierarchyAsFormatedString.root")) return {};
  if (trans == root) return {};
  return JoinedNamesUpTo(*trans, root.Get());
}

std::string EngineExtensions::GetPath(const ObjectRef& trans) {
  const Platform::GameObject* node = trans.Get();
  if (node == nullptr) return {};
  std::string path;
  // Inserting at the front turns the bottom-up walk into a top-down path. Unlike
  // GetHierarchyAsFormatedString it starts with "/", as in "/Root/A/B", and an empty reference
  // gives an empty string without a report.
  for (const Platform::GameObject* current = node; current != nullptr; current = current->Parent().Get())
    path.insert(0, "/" + current->Name());
  return path;
}

// Gives the same text as GetPath, but appends on the way back from the recursion where GetPath
// inserts at the front.
std::string EngineExtensions::GetPathBuilder(const ObjectRef& trans) {
  std::string builder;
  if (const Platform::GameObject* node = trans.Get()) AppendPath(*node, builder);
  return builder;
}

std::vector<EngineExtensions::ObjectRef> EngineExtensions::GetBrothers(const ObjectRef& trans) {
  const Platform::GameObject* node = trans.Get();
  if (node == nullptr) return {};
  const Platform::GameObject* parent = node->Parent().Get();
  // An object at the top of the hierarchy has no parent to ask, so it has no brothers here.
  // Requiring two children also keeps the reserve below from wrapping around.
  if (parent == nullptr || parent->ChildCount() < 2) return {};
  std::vector<ObjectRef> brothers;
  brothers.reserve(parent->ChildCount() - 1);
  for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
    ObjectRef child = parent->Child(i);
    if (child != trans) brothers.push_back(std::move(child));
  }
  return brothers;
}

void EngineExtensions::SetLayer(const ObjectRef& obj, int layer, bool recursive) {
  Platform::GameObject* object = obj.Get();
  if (object == nullptr) return;
  // An invalid layer takes the single-object path even when `recursive` is set, so that it is not
  // tried again on every descendant.
  if (!recursive || layer < 0 || layer > 31) {
    object->SetLayer(layer);  // an invalid layer is refused here, once
    return;
  }
  SetLayerOnSubtree(*object, layer);
}

// --- Turning and moving --------------------------------------------------------------------------------

int EngineExtensions::WholeDegrees(float maxRadianDelta) noexcept {
  // Drops the fraction: 0.1 radians is about 5.73 degrees and gives 5, and steps below roughly
  // 0.0175 radians give 0.
  return TruncateToInt(static_cast<double>(maxRadianDelta * c_Rad2Deg));
}

// The argument's type picks the unit: an int step is in degrees, a float step in radians. Writing
// 5.0f for 5 changes the meaning, not just the type.
void EngineExtensions::RotateTowards(const ObjectRef& trans, const Quaternion& rotation, int maxDegreeDelta) {
  Platform::GameObject& node = *trans;
  node.SetWorldRotation(
      Platform::RotateTowards(node.WorldRotation(), rotation, static_cast<float>(maxDegreeDelta)));
}

// Converts to degrees without truncation, unlike the Euler and look-at overloads, which go through
// WholeDegrees.
void EngineExtensions::RotateTowards(const ObjectRef& trans, const Quaternion& rotation,
                                     float maxRadianDelta) {
  Platform::GameObject& node = *trans;
  node.SetWorldRotation(Platform::RotateTowards(node.WorldRotation(), rotation, maxRadianDelta * c_Rad2Deg));
}

void EngineExtensions::RotateTowards(const ObjectRef& trans, const Vector3& eulerAngles, int maxDegreeDelta) {
  RotateTowards(trans, Platform::Euler(eulerAngles), maxDegreeDelta);
}

void EngineExtensions::RotateTowards(const ObjectRef& trans, const Vector3& eulerAngles,
                                     float maxRadianDelta) {
  RotateTowards(trans, Platform::Euler(eulerAngles), WholeDegrees(maxRadianDelta));
}

// Every SmoothLookAt overload ends here. The step is in whole degrees, so those taking radians
// convert first.
void EngineExtensions::LookTowards(const ObjectRef& trans, const Vector3& worldPosition,
                                   const Vector3& worldUp, int maxDegreeDelta) {
  const Vector3 direction = Platform::Normalized(worldPosition - trans->WorldPosition());
  RotateTowards(trans, Platform::LookRotation(direction, worldUp), maxDegreeDelta);
}

void EngineExtensions::SmoothLookAt(const ObjectRef& trans, const Vector3& worldPosition,
                                    int maxDegreeDelta) {
  LookTowards(trans, worldPosition, Vector3::Up, maxDegreeDelta);
}

void EngineExtensions::SmoothLookAt(const ObjectRef& trans, const Vector3& worldPosition,
                                    float maxRadianDelta) {
  LookTowards(trans, worldPosition, Vector3::Up, WholeDegrees(maxRadianDelta));
}

void EngineExtensions::SmoothLookAt(const ObjectRef& trans, const Vector3& worldPosition,
                                    const Vector3& worldUp, int maxDegreeDelta) {
  LookTowards(trans, worldPosition, worldUp, maxDegreeDelta);
}

void EngineExtensions::SmoothLookAt(const ObjectRef& trans, const Vector3& worldPosition,
                                    const Vector3& worldUp, float maxRadianDelta) {
  LookTowards(trans, worldPosition, worldUp, WholeDegrees(maxRadianDelta));
}

void EngineExtensions::SmoothLookAt(const ObjectRef& trans, const ObjectRef& target, int maxDegreeDelta) {
  LookTowards(trans, target->WorldPosition(), Vector3::Up, maxDegreeDelta);
}

// The target's position is read once per call, so following a moving target takes a call for every
// step.
void EngineExtensions::SmoothLookAt(const ObjectRef& trans, const ObjectRef& target, float maxRadianDelta) {
  LookTowards(trans, target->WorldPosition(), Vector3::Up, WholeDegrees(maxRadianDelta));
}

void EngineExtensions::SmoothLookAt(const ObjectRef& trans, const ObjectRef& target, const Vector3& worldUp,
                                    int maxDegreeDelta) {
  LookTowards(trans, target->WorldPosition(), worldUp, maxDegreeDelta);
}

void EngineExtensions::SmoothLookAt(const ObjectRef& trans, const ObjectRef& target, const Vector3& worldUp,
                                    float maxRadianDelta) {
  LookTowards(trans, target->WorldPosition(), worldUp, WholeDegrees(maxRadianDelta));
}

void EngineExtensions::MoveTowards(const ObjectRef& trans, const Vector3& position, float maxPositionDelta) {
  Platform::GameObject& node = *trans;
  // Written as a negated comparison so that a NaN step is turned away together with zero and
  // negative ones.
  if (!(maxPositionDelta > 0.0f)) return;
  const Vector3 current = node.WorldPosition();
  const Vector3 offset = position - current;
  const float distance = Platform::Magnitude(offset);
  // Within the step (or an offset too long to measure): land on the target itself, never past it.
  if (!(distance > maxPositionDelta) || !std::isfinite(distance)) {
    node.SetWorldPosition(position);
    return;
  }
  // Scales the offset down to the step length: at distance 10 with step 2.5 the factor is 0.25.
  // The distance exceeds a positive step, so the division is by a non-zero number and the factor
  // stays below 1.
  node.SetWorldPosition(current + offset * (maxPositionDelta / distance));  // distance > step > 0
}

// --- Camera visibility ---------------------------------------------------------------------------------

bool EngineExtensions::CanView(const Platform::Ref<Platform::Camera>& camera, const Vector3& worldPosition) {
  // Viewport coordinates run from 0 to 1 across the view; points exactly on an edge count as
  // inside.
  const Vector3 viewport = camera->WorldToViewportPoint(worldPosition);
  return viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f;
}

bool EngineExtensions::CanView(const Platform::Ref<Platform::Camera>& camera, const Vector3& center,
                               const Vector3& extents) {
  // The box is sampled at the centres of its six faces, not at its corners, and counts as seen as
  // soon as one of them is.
  const Vector3 alongX{extents.x, 0.0f, 0.0f};
  const Vector3 alongY{0.0f, extents.y, 0.0f};
  const Vector3 alongZ{0.0f, 0.0f, extents.z};
  return CanView(camera, center + alongX) || CanView(camera, center - alongX) ||
         CanView(camera, center + alongY) || CanView(camera, center - alongY) ||
         CanView(camera, center + alongZ) || CanView(camera, center - alongZ);
}

bool EngineExtensions::CanView(const Platform::Ref<Platform::Camera>& camera,
                               const Platform::Ref<Platform::Collider>& collider) {
  const Platform::Bounds bounds = collider->WorldBounds();
  return CanView(camera, bounds.center, bounds.extents);
}

// --- Vectors -------------------------------------------------------------------------------------------

namespace {

template <Platform::EngineVector V>
V NormalizedOrZero(const V& v, bool logError, std::string_view errorText) {
  const float sqrLength = Platform::SqrMagnitude(v);
  // Compares the squared length, so the root is taken only when it is needed. The comparison is
  // false for NaN too, which therefore ends in the zero vector.
  if (sqrLength > EngineExtensions::c_NormalizeSqrEpsilon) return v / std::sqrt(sqrLength);
  if (logError) RQLog::Log(LogCategory::c_Error, errorText);
  return V{};
}

}  // namespace

Platform::Vector2 EngineExtensions::NormalizedSafe(const Vector2& v, bool logError) {
  return NormalizedOrZero(v, logError, " Trying to normalize a Vector2.zero!");
}

Platform::Vector3 EngineExtensions::NormalizedSafe(const Vector3& v, bool logError) {
  return NormalizedOrZero(v, logError, " Trying to normalize Vector3.zero!");
}

Platform::Vector4 EngineExtensions::NormalizedSafe(const Vector4& v, bool logError) {
  return NormalizedOrZero(v, logError, " Trying to normalize Vector4.zero!");
}

// A quarter turn within the XZ plane: (3, 0, 4) normalizes to (0.6, 0, 0.8) and gives (-0.8, 0,
// 0.6). The y part counts in the normalization and is then dropped, so the result has length 1
// only if v lies in the plane. A near-zero v gives zero, without a log entry.
Platform::Vector3 EngineExtensions::NormalXZ(const Vector3& v) {
  const Vector3 n = NormalizedSafe(v, false);
  return {-n.z, 0.0f, n.x};
}

Platform::Vector3 EngineExtensions::NormalXY(const Vector3& v) {
  const Vector3 n = NormalizedSafe(v, false);
  return {-n.y, n.x, 0.0f};
}

Platform::Vector3 EngineExtensions::NormalYZ(const Vector3& v) {
  const Vector3 n = NormalizedSafe(v, false);
  return {0.0f, -n.z, n.y};
}

float EngineExtensions::ToDeg(const Vector2& v) {
  return Matht::GetRotationDeg(v);
}

float EngineExtensions::ToRad(const Vector2& v) {
  return Matht::GetRotationRad(v);
}

Platform::Vector2 EngineExtensions::RotateDeg(const Vector2& v, float degrees) {
  return Matht::RotateDeg(v, degrees);
}

Platform::Vector2 EngineExtensions::RotateRad(const Vector2& v, float radians) {
  return Matht::RotateRad(v, radians);
}

// Angle 0 is Vector2::Right; the result is that unit vector turned by the angle.
Platform::Vector2 EngineExtensions::ToDegVector2(float degrees) {
  return Matht::RotateDeg(Vector2::Right, degrees);
}

Platform::Vector2 EngineExtensions::ToRadVector2(float radians) {
  return Matht::RotateRad(Vector2::Right, radians);
}

float EngineExtensions::ToDegXY(const Vector3& v) {
  return Matht::GetRotationDegXY(v);
}

float EngineExtensions::ToRadXY(const Vector2& v) {
  return Matht::GetRotationRadXY(Platform::ToVector3(v));
}

Platform::Vector3 EngineExtensions::ToDegVector3XY(float degrees) {
  return Matht::RotateDegXY(Vector3::Right, degrees);
}

Platform::Vector3 EngineExtensions::ToRadVector3XY(float radians) {
  return Matht::RotateRadXY(Vector3::Right, radians);
}

float EngineExtensions::ToDegXZ(const Vector3& v) {
  return Matht::GetRotationDegXZ(v);
}

float EngineExtensions::ToRadXZ(const Vector3& v) {
  return Matht::GetRotationRadXZ(v);
}

// Angle 0 is Vector3::Forward in the XZ plane, whereas the XY versions start from Vector3::Right.
Platform::Vector3 EngineExtensions::ToDegVector3XZ(float degrees) {
  return Matht::RotateDegXZ(Vector3::Forward, degrees);
}

Platform::Vector3 EngineExtensions::ToRadVector3XZ(float radians) {
  return Matht::RotateRadXZ(Vector3::Forward, radians);
}

namespace {

// An absolute tolerance, limit included: precision 0 demands equal values. NaN on either side
// never matches.
bool Within(float a, float b, float precision) noexcept {
  return std::fabs(a - b) <= precision;
}

}  // namespace

bool EngineExtensions::MoreOrLessEquals(const Vector2& u, const Vector2& v, float precision) {
  return Within(u.x, v.x, precision) && Within(u.y, v.y, precision);
}

bool EngineExtensions::MoreOrLessEquals(const Vector3& u, const Vector3& v, float precision) {
  return Within(u.x, v.x, precision) && Within(u.y, v.y, precision) && Within(u.z, v.z, precision);
}

bool EngineExtensions::MoreOrLessEquals(const Vector4& u, const Vector4& v, float precision) {
  return Within(u.x, v.x, precision) && Within(u.y, v.y, precision) && Within(u.z, v.z, precision) &&
         Within(u.w, v.w, precision);
}

// The tolerance grows with the larger value: 1000 and 1000.0005 differ by about 0.0005, below 1e-6
// * 1000 = 0.001, and match. For 0 and 1e-7 it shrinks to 1e-13, so they do not.
bool EngineExtensions::Approximately(float a, float b) {
  // Needed because the comparison is strict: for two zeros the relative part is 0, and 0 < 0 would
  // call them different.
  constexpr float c_Floor = 8.0f * std::numeric_limits<float>::denorm_min();
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), c_Floor);
}

bool EngineExtensions::Approximately(const Vector2& u, const Vector2& v) {
  return Approximately(u.x, v.x) && Approximately(u.y, v.y);
}

bool EngineExtensions::Approximately(const Vector3& u, const Vector3& v) {
  return Approximately(u.x, v.x) && Approximately(u.y, v.y) && Approximately(u.z, v.z);
}

bool EngineExtensions::Approximately(const Vector4& u, const Vector4& v) {
  return Approximately(u.x, v.x) && Approximately(u.y, v.y) && Approximately(u.z, v.z) &&
         Approximately(u.w, v.w);
}

}  // namespace RQTools
