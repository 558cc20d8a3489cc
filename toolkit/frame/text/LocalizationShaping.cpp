// The right-to-left shaping of Localization: contextual forms of the Arabic letters (Arabic Presentation
// Forms-B), lam-alef ligatures, the mark lines, visual order, the Latin runs and brackets of reversed
// lines, and the wrapping of a text into rows.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "toolkit/core/value/TextEncoding.h"
#include "toolkit/frame/text/Localization.h"

namespace RQTools {

namespace {

constexpr char16_t c_Hamza = u'\u0621';
constexpr char16_t c_HamzaForm = u'\uFE80';
constexpr char16_t c_Lam = u'\u0644';
constexpr char16_t c_FirstLetter = u'\u0621';
constexpr char16_t c_LastLetter = u'\u064A';

// How a letter of U+0621-U+064A joins, and its isolated presentation form (the others follow it: final
// + 1, initial + 2, medial + 3).
enum class EJoining : std::uint8_t { None, Both, Previous, Hamza };
struct LetterForms {
  EJoining joining;
  char16_t isolated;
};

// clang-format off
constexpr std::array<LetterForms, c_LastLetter - c_FirstLetter + 1> c_Letters = {{
    {EJoining::Hamza, u'\uFE80'},     // 0621 hamza
    {EJoining::Previous, u'\uFE81'},  // 0622 alef with madda above
    {EJoining::Previous, u'\uFE83'},  // 0623 alef with hamza above
    {EJoining::Previous, u'\uFE85'},  // 0624 waw with hamza above
    {EJoining::Previous, u'\uFE87'},  // 0625 alef with hamza below
    {EJoining::Both, u'\uFE89'},      // 0626 yeh with hamza above
    {EJoining::Previous, u'\uFE8D'},  // 0627 alef
    {EJoining::Both, u'\uFE8F'},      // 0628 beh
    {EJoining::Previous, u'\uFE93'},  // 0629 teh marbuta
    {EJoining::Both, u'\uFE95'},      // 062A teh
    {EJoining::Both, u'\uFE99'},      // 062B theh
    {EJoining::Both, u'\uFE9D'},      // 062C jeem
    {EJoining::Both, u'\uFEA1'},      // 062D hah
    {EJoining::Both, u'\uFEA5'},      // 062E khah
    {EJoining::Previous, u'\uFEA9'},  // 062F dal
    {EJoining::Previous, u'\uFEAB'},  // 0630 thal
    {EJoining::Previous, u'\uFEAD'},  // 0631 reh
    {EJoining::Previous, u'\uFEAF'},  // 0632 zain
    {EJoining::Both, u'\uFEB1'},      // 0633 seen
    {EJoining::Both, u'\uFEB5'},      // 0634 sheen
    {EJoining::Both, u'\uFEB9'},      // 0635 sad
    {EJoining::Both, u'\uFEBD'},      // 0636 dad
    {EJoining::Both, u'\uFEC1'},      // 0637 tah
    {EJoining::Both, u'\uFEC5'},      // 0638 zah
    {EJoining::Both, u'\uFEC9'},      // 0639 ain
    {EJoining::Both, u'\uFECD'},      // 063A ghain
    {EJoining::None, 0}, {EJoining::None, 0}, {EJoining::None, 0}, {EJoining::None, 0},  // 063B-063E
    {EJoining::None, 0},              // 063F
    {EJoining::None, 0},              // 0640 tatweel
    {EJoining::Both, u'\uFED1'},      // 0641 feh
    {EJoining::Both, u'\uFED5'},      // 0642 qaf
    {EJoining::Both, u'\uFED9'},      // 0643 kaf
    {EJoining::Both, u'\uFEDD'},      // 0644 lam
    {EJoining::Both, u'\uFEE1'},      // 0645 meem
    {EJoining::Both, u'\uFEE5'},      // 0646 noon
    {EJoining::Both, u'\uFEE9'},      // 0647 heh
    {EJoining::Previous, u'\uFEED'},  // 0648 waw
    {EJoining::Previous, u'\uFEEF'},  // 0649 alef maksura
    {EJoining::Both, u'\uFEF1'},      // 064A yeh
}};
// clang-format on

// The combining marks the shaping moves to the mark lines.
constexpr bool IsMark(char16_t c) noexcept {
  return (c >= u'\u064B' && c <= u'\u0652') || c == u'\u0670';
}

// Whether a letter joins the one after it: a letter of U+0600-U+0683 other than the comma, semicolon
// and question mark.
constexpr bool JoinsAfter(char16_t c) noexcept {
  return c >= u'\u0600' && c <= u'\u0683' && c != u'\u060C' && c != u'\u061B' && c != u'\u061F';
}

// The letters that end a joined group: they join the letter before them, never the one after.
constexpr bool EndsGroup(char16_t c) noexcept {
  switch (c) {
    case u'\u0622':
    case u'\u0623':
    case u'\u0624':
    case u'\u0625':
    case u'\u0627':
    case u'\u0629':
    case u'\u062F':
    case u'\u0630':
    case u'\u0631':
    case u'\u0632':
    case u'\u0648':
    case u'\u0649':
    case u'\uFE86':
    case u'\uFE88':
    case u'\uFE8E':
    case u'\uFE94':
    case u'\uFEAA':
    case u'\uFEAC':
    case u'\uFEAE':
    case u'\uFEB0':
    case u'\uFEEE':
    case u'\uFEF0':
      return true;
    default:
      return false;
  }
}

// The same three for U+0600-U+06FF, looked up in one table (every other unit is no mark and joins
// nothing).
enum ETrait : std::uint8_t { c_Mark = 1, c_JoinsAfter = 2, c_JoinsBefore = 4 };
constexpr std::array<std::uint8_t, 0x100> c_Traits = [] {
  std::array<std::uint8_t, 0x100> table{};
  for (unsigned k = 0; k < table.size(); ++k) {
    const auto c = static_cast<char16_t>(0x0600 + k);
    table[k] = static_cast<std::uint8_t>((IsMark(c) ? c_Mark : 0) | (JoinsAfter(c) ? c_JoinsAfter : 0) |
                                         (JoinsAfter(c) && !EndsGroup(c) ? c_JoinsBefore : 0));
  }
  return table;
}();
constexpr std::uint8_t TraitsOf(char16_t c) noexcept {
  return c >= 0x0600 && c <= 0x06FF ? c_Traits[c - 0x0600u] : 0;
}

// The form of each letter of U+0621-U+064A in each situation (isolated, initial, medial, final), as
// GiveMyCharBack gives it: a letter that joins on both sides has its four forms, one that joins only
// the letter before it its final form when it does, hamza its isolated form unless joined, and an
// isolated letter stays as it is.
using SituationForms = std::array<char16_t, 4>;
constexpr SituationForms FormsOf(char16_t letter, LetterForms forms) noexcept {
  const auto plus = [&](int k) { return static_cast<char16_t>(forms.isolated + k); };
  switch (forms.joining) {
    case EJoining::Both:
      return {letter, plus(2), plus(3), plus(1)};
    case EJoining::Previous:
      return {letter, letter, plus(1), plus(1)};
    case EJoining::Hamza:
      return {c_HamzaForm, c_HamzaForm, c_Hamza, c_Hamza};
    case EJoining::None:
      break;
  }
  return {letter, letter, letter, letter};
}
constexpr std::array<SituationForms, c_Letters.size()> c_SituationForms = [] {
  std::array<SituationForms, c_Letters.size()> table{};
  for (std::size_t k = 0; k < c_Letters.size(); ++k)
    table[k] = FormsOf(static_cast<char16_t>(c_FirstLetter + k), c_Letters[k]);
  return table;
}();

// The isolated form of the lam-alef ligature with this alef, or 0 for another letter.
constexpr char16_t LamAlefIsolated(char16_t alef) noexcept {
  switch (alef) {
    case u'\u0622':
      return u'\uFEF5';
    case u'\u0623':
      return u'\uFEF7';
    case u'\u0625':
      return u'\uFEF9';
    case u'\u0627':
      return u'\uFEFB';
    default:
      return 0;
  }
}

// Unicode white space of the 16-bit plane.
bool IsWhiteSpace(char16_t c) noexcept {
  return (c >= u'\t' && c <= u'\r') || c == u' ' || c == u'\u0085' || c == u'\u00A0' || c == u'\u1680' ||
         (c >= u'\u2000' && c <= u'\u200A') || c == u'\u2028' || c == u'\u2029' || c == u'\u202F' ||
         c == u'\u205F' || c == u'\u3000';
}

// The decimal digits of the 16-bit plane, first and last of each run (Unicode category Nd).
// clang-format off
constexpr std::array<std::pair<char16_t, char16_t>, 37> c_DigitRuns = {{
    {u'\u0030', u'\u0039'}, {u'\u0660', u'\u0669'}, {u'\u06F0', u'\u06F9'}, {u'\u07C0', u'\u07C9'},
    {u'\u0966', u'\u096F'}, {u'\u09E6', u'\u09EF'}, {u'\u0A66', u'\u0A6F'}, {u'\u0AE6', u'\u0AEF'},
    {u'\u0B66', u'\u0B6F'}, {u'\u0BE6', u'\u0BEF'}, {u'\u0C66', u'\u0C6F'}, {u'\u0CE6', u'\u0CEF'},
    {u'\u0D66', u'\u0D6F'}, {u'\u0DE6', u'\u0DEF'}, {u'\u0E50', u'\u0E59'}, {u'\u0ED0', u'\u0ED9'},
    {u'\u0F20', u'\u0F29'}, {u'\u1040', u'\u1049'}, {u'\u1090', u'\u1099'}, {u'\u17E0', u'\u17E9'},
    {u'\u1810', u'\u1819'}, {u'\u1946', u'\u194F'}, {u'\u19D0', u'\u19D9'}, {u'\u1A80', u'\u1A89'},
    {u'\u1A90', u'\u1A99'}, {u'\u1B50', u'\u1B59'}, {u'\u1BB0', u'\u1BB9'}, {u'\u1C40', u'\u1C49'},
    {u'\u1C50', u'\u1C59'}, {u'\uA620', u'\uA629'}, {u'\uA8D0', u'\uA8D9'}, {u'\uA900', u'\uA909'},
    {u'\uA9D0', u'\uA9D9'}, {u'\uA9F0', u'\uA9F9'}, {u'\uAA50', u'\uAA59'}, {u'\uABF0', u'\uABF9'},
    {u'\uFF10', u'\uFF19'},
}};
// clang-format on

bool IsDecimalDigit(char32_t c) noexcept {
  if (c <= u'9') return c >= u'0';
  if (c > 0xFFFF) return false;
  for (const auto& [first, last] : c_DigitRuns)
    if (c >= first && c <= last) return true;
  return false;
}

bool IsLatinRunChar(char32_t c) noexcept {
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || IsDecimalDigit(c);
}

// The bracket that mirrors `c`, or `c` itself.
char32_t Mirrored(char32_t c) noexcept {
  constexpr std::u32string_view c_Brackets = U"()<>[]{}";  // in pairs
  const std::size_t at = c_Brackets.find(c);
  if (at == std::u32string_view::npos) return c;
  return c_Brackets[at ^ 1u];
}

// The UTF-16 units of `text` into `out`, grown as needed (ill-formed bytes as U+FFFD); their count.
// Letters of the Arabic block, two bytes each, are decoded here, anything longer by the shared decoder.
std::size_t DecodeUnits(std::string_view text, std::vector<char16_t>& out) {
  if (out.size() < text.size()) out.resize(text.size());  // never more units than bytes
  char16_t* units = out.data();
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      units[count++] = c;
      ++i;
      continue;
    }
    if (c >= 0xC2 && c <= 0xDF && i + 1 < text.size() &&
        (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
      units[count++] =
          static_cast<char16_t>(((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu));
      i += 2;
      continue;
    }
    char32_t code = DecodeUtf8(text, i);
    if (code >= 0x10000) {
      code -= 0x10000;
      units[count++] = static_cast<char16_t>(0xD800 + (code >> 10));
      units[count++] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      units[count++] = static_cast<char16_t>(code);
    }
  }
  return count;
}

constexpr bool IsSurrogate(char16_t unit) noexcept {
  return unit >= 0xD800 && unit <= 0xDFFF;
}
constexpr bool IsHighSurrogate(char16_t unit) noexcept {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t unit) noexcept {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The UTF-8 form of a code point below U+10000 at `w`; the end of what was written.
char* PutBelow10000(char* w, char32_t c) noexcept {
  if (c < 0x80) {
    *w++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *w++ = static_cast<char>(0xC0 | (c >> 6));
    *w++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *w++ = static_cast<char>(0xE0 | (c >> 12));
    *w++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *w++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return w;
}

// One unit written after a high surrogate `high` (0 for none) at `w`: a pair is one character, a lone
// surrogate U+FFFD; a high surrogate waits in `high` for the unit after it.
char* PutUnit(char* w, char16_t& high, char16_t unit) noexcept {
  if (high != 0) {
    const char16_t first = high;
    high = 0;
    if (IsLowSurrogate(unit)) {
      const char32_t c = 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (unit - 0xDC00u);
      *w++ = static_cast<char>(0xF0 | (c >> 18));
      *w++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *w++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *w++ = static_cast<char>(0x80 | (c & 0x3F));
      return w;
    }
    w = PutBelow10000(w, c_ReplacementCharacter);
  }
  if (IsHighSurrogate(unit)) {
    high = unit;
    return w;
  }
  return PutBelow10000(w, IsLowSurrogate(unit) ? c_ReplacementCharacter : char32_t{unit});
}

// The UTF-8 form of `units` at `w` with each line (the text between line feeds) backwards in its place,
// a surrogate pair kept in its order (a low surrogate with a high one before it is taken with it); the
// end of what was written, at most three bytes a unit. The units are then written one at a time: a high
// surrogate waits for the unit after it, and a lone surrogate is written as U+FFFD. Without `lineFeeds`
// the units hold none: one line.
char* EncodeLinesBackwards(std::u16string_view units, bool lineFeeds, char* w) {
  char16_t high = 0;  // a high surrogate waiting for the unit after it
  const char16_t* const u = units.data();
  const std::size_t n = units.size();
  std::size_t start = 0;
  while (true) {
    std::size_t end = n;
    if (lineFeeds) {
      end = start;
      while (end < n && u[end] != u'\n')
        ++end;
    }
    for (std::size_t x = end; x > start;) {
      --x;
      const char16_t unit = u[x];
      if (high == 0 && unit < 0x80) {
        *w++ = static_cast<char>(unit);
        continue;
      }
      if (high == 0 && unit < 0x800) {
        w[0] = static_cast<char>(0xC0 | (unit >> 6));
        w[1] = static_cast<char>(0x80 | (unit & 0x3F));
        w += 2;
        continue;
      }
      if (high == 0 && !IsSurrogate(unit)) {
        w[0] = static_cast<char>(0xE0 | (unit >> 12));
        w[1] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        w[2] = static_cast<char>(0x80 | (unit & 0x3F));
        w += 3;
        continue;
      }
      if (IsLowSurrogate(unit) && x > start && IsHighSurrogate(u[x - 1])) {
        w = PutUnit(w, high, u[x - 1]);
        --x;
      }
      w = PutUnit(w, high, unit);
    }
    if (end == n) break;
    w = PutUnit(w, high, u'\n');
    start = end + 1;
  }
  if (high != 0) w = PutBelow10000(w, c_ReplacementCharacter);
  return w;
}

// The UTF-8 form of a mark line's entry (a mark of U+064B-U+0670, two bytes, or U+2302, three) written
// just before `w`; where it starts. A mark line written so from its end comes out in visual order.
char* PutMarkBefore(char* w, char16_t mark) noexcept {
  if (mark == Localization::c_NoMark) {
    w -= 3;
    w[0] = static_cast<char>(0xE0 | (mark >> 12));
    w[1] = static_cast<char>(0x80 | ((mark >> 6) & 0x3F));
    w[2] = static_cast<char>(0x80 | (mark & 0x3F));
    return w;
  }
  w -= 2;
  w[0] = static_cast<char>(0xC0 | (mark >> 6));
  w[1] = static_cast<char>(0x80 | (mark & 0x3F));
  return w;
}

// A buffer that only grows: at least `size` elements, kept between calls.
template <class T>
T* Room(std::vector<T>& buffer, std::size_t size) {
  if (buffer.size() < size) buffer.resize(size);
  return buffer.data();
}

}  // namespace

// --- Character classes ---------------------------------------------------------------------------------

bool Localization::IsArabic(char16_t c) noexcept {
  return c >= u'\u0600' && c <= u'\u1CFF';
}

bool Localization::IsArabic(std::string_view str) noexcept {
  // U+0600-U+07FF: lead bytes D8-DF; U+0800-U+0FFF: E0 A0-BF; U+1000-U+1CFF: E1 80-B3.
  for (std::size_t i = 0; i < str.size(); ++i) {
    const auto c = static_cast<unsigned char>(str[i]);
    if (c < 0xD8) continue;
    if (c <= 0xDF) return true;
    if (i + 1 >= str.size()) return false;
    const auto next = static_cast<unsigned char>(str[i + 1]);
    if (c == 0xE0 && next >= 0xA0 && next <= 0xBF) return true;
    if (c == 0xE1 && next >= 0x80 && next <= 0xB3) return true;
  }
  return false;
}

bool Localization::IsDiacritic(char16_t c) noexcept {
  return IsMark(c);
}

bool Localization::IsPunctuation(char16_t c) noexcept {
  return !JoinsAfter(c);
}

bool Localization::IsLastChar(char16_t c) noexcept {
  return EndsGroup(c);
}

char16_t Localization::GiveMyCharBack(char16_t isolateChar, ECharSituation situation) noexcept {
  if (isolateChar < c_FirstLetter || isolateChar > c_LastLetter) return isolateChar;
  return c_SituationForms[static_cast<std::size_t>(isolateChar - c_FirstLetter)]
                         [static_cast<std::size_t>(situation)];
}

char16_t Localization::LamAlef(char16_t b, bool isIsolated) noexcept {
  return isIsolated ? b : static_cast<char16_t>(b + 1);
}

// --- Shaping -------------------------------------------------------------------------------------------

// The buffers of the shaping, kept from call to call so that shaping many texts allocates nothing once
// they have grown: the decoded units, the shaped letters in logical order, their UTF-8 form in visual
// order, and the two mark lines as UTF-8, each written from the end of its buffer.
struct Localization::ShapeScratch {
  std::vector<char16_t> Units;
  std::vector<char16_t> Letters;
  std::vector<char> LettersOut;
  std::vector<char> FirstMarks;
  std::vector<char> SecondMarks;
  std::size_t LetterCount = 0;
  std::size_t LinesEnd = 0;     // where both mark lines end in their buffers
  std::size_t FirstStart = 0;   // where the first mark line starts in FirstMarks
  std::size_t SecondStart = 0;  // the same for the second in SecondMarks
};

void Localization::CheckCharPosition(std::span<char16_t> a, ShapeScratch& scratch) {
  const std::size_t n = a.size();
  // Each line gets at most one entry per unit of the text, a mark line at most three bytes an entry.
  char16_t* const letters = Room(scratch.Letters, n);
  char* const firstEnd = Room(scratch.FirstMarks, 3 * n) + 3 * n;
  char* const secondEnd = Room(scratch.SecondMarks, 3 * n) + 3 * n;
  char* first = firstEnd;
  char* second = secondEnd;
  std::size_t letterCount = 0;
  const auto isMark = [&a](std::size_t x) { return (TraitsOf(a[x]) & c_Mark) != 0; };
  // The first index from `from` on that holds no mark (n when none).
  const auto nextLetter = [&](std::size_t from) {
    while (from < n && isMark(from))
      ++from;
    return from;
  };

  // The last unit before `i` that is no mark, as it stands in `a` (0 for none, or for the place of an
  // alef taken into a ligature), and the last letter written (0 for none).
  char16_t previous = 0;
  char16_t lastLetter = 0;
  std::size_t i = 0;
  while (i < n) {
    const char16_t c = a[i];
    const char16_t u = i + 1 < n ? a[i + 1] : char16_t{0};
    const std::uint8_t traits = TraitsOf(c);

    const bool markFollows = (TraitsOf(u) & c_Mark) != 0;  // U+0000 is no mark
    if ((traits & c_Mark) != 0) {
      first = PutMarkBefore(first, c);
      if (markFollows) {
        second = PutMarkBefore(second, u);
        i += 2;
      } else {
        second = PutMarkBefore(second, c_NoMark);
        i += 1;
      }
      continue;
    }
    // The position of an alef taken into a ligature: it has been written with the lam.
    if (c == u'\0') {
      previous = 0;
      i += 1;
      continue;
    }

    const std::size_t j = markFollows ? nextLetter(i + 2) : i + 1;
    const char16_t next = j < n ? a[j] : char16_t{0};
    const bool nextJoins = (TraitsOf(next) & c_JoinsAfter) != 0;  // U+0000 joins nothing
    const bool prevJoins = (TraitsOf(previous) & c_JoinsBefore) != 0 && lastLetter != c_HamzaForm;

    if (!markFollows) {
      first = PutMarkBefore(first, c_NoMark);
      second = PutMarkBefore(second, c_NoMark);
    }

    const char16_t ligature = c == c_Lam ? LamAlefIsolated(next) : char16_t{0};
    if (ligature != 0) {
      const std::size_t k = nextLetter(j + 1);
      const char16_t afterNext = k < n ? a[k] : char16_t{0};
      const auto isBreak = [](char16_t x) { return x == 0 || x == u'\n' || x == u' '; };
      const bool isolated =
          isBreak(afterNext) || isBreak(previous) || EndsGroup(previous) || IsWhiteSpace(previous);
      lastLetter = LamAlef(ligature, isolated);
      letters[letterCount++] = lastLetter;
      a[j] = u'\0';
      // Without marks the alef is next and passed over here; with them the loop meets its place later.
      previous = 0;
      i += 2;
      // Marks between the lam and its alef go with the ligature, as a letter's marks do.
      if (markFollows) {
        first = PutMarkBefore(first, u);
        if (i < j && isMark(i)) {
          second = PutMarkBefore(second, a[i]);
          i += 1;
        } else {
          second = PutMarkBefore(second, c_NoMark);
        }
      }
      continue;
    }

    // Isolated, initial, medial, final: the order of ECharSituation.
    static constexpr ECharSituation c_Situations[2][2] = {
        {ECharSituation::eIsolated, ECharSituation::eInitial},
        {ECharSituation::eFinal, ECharSituation::eMedial}};
    lastLetter = GiveMyCharBack(c, c_Situations[prevJoins][nextJoins]);
    letters[letterCount++] = lastLetter;
    previous = c;
    i += 1;
  }
  scratch.LetterCount = letterCount;
  scratch.LinesEnd = 3 * n;
  scratch.FirstStart = static_cast<std::size_t>(first - scratch.FirstMarks.data());
  scratch.SecondStart = static_cast<std::size_t>(second - scratch.SecondMarks.data());
}

Localization::ShapedText Localization::TransformArabicString(std::string_view str, bool addToCharset) {
  ShapedText shaped;
  TransformArabicString(str, addToCharset, shaped);
  return shaped;
}

void Localization::TransformArabicString(std::string_view str, bool addToCharset, ShapedText& shaped) {
  if (!IsArabic(str)) {
    shaped.Letters.assign(str);
    shaped.FirstMarks.clear();
    shaped.SecondMarks.clear();
    return;
  }
  thread_local ShapeScratch t_Scratch;
  ShapeScratch& scratch = t_Scratch;
  const std::size_t count = DecodeUnits(str, scratch.Units);
  CheckCharPosition(std::span<char16_t>(scratch.Units.data(), count), scratch);
  // The text backwards by characters, then its lines in reverse order, comes to each line backwards in
  // its place: done so, while the letters are written as UTF-8. The mark lines hold marks and U+2302
  // only, and are already in visual order; the letters keep the text's line feeds.
  const bool lineFeeds = str.find('\n') != std::string_view::npos;
  char* const letters = Room(scratch.LettersOut, 3 * scratch.LetterCount);
  char* const lettersEnd = EncodeLinesBackwards(
      std::u16string_view(scratch.Letters.data(), scratch.LetterCount), lineFeeds, letters);
  // Everything read from `str` is read by now: it may be one of the results.
  shaped.Letters.assign(letters, static_cast<std::size_t>(lettersEnd - letters));
  shaped.FirstMarks.assign(scratch.FirstMarks.data() + scratch.FirstStart,
                           scratch.LinesEnd - scratch.FirstStart);
  shaped.SecondMarks.assign(scratch.SecondMarks.data() + scratch.SecondStart,
                            scratch.LinesEnd - scratch.SecondStart);
  if (addToCharset && Platform::Application::IsEditor()) {
    Localization& self = CheckInstance();
    for (const std::string* text : {&shaped.Letters, &shaped.FirstMarks, &shaped.SecondMarks})
      self.ExtractCharsetFromString(*text);
  }
}

// --- Latin runs and rows -------------------------------------------------------------------------------

std::string Localization::ReverseLatinCharsInArabicString(std::string_view str) {
  if (GetLanguage() != "Arabic") return std::string(str);
  std::string out;
  out.reserve(str.size());
  std::u32string run;
  const auto flush = [&] {
    for (auto it = run.rbegin(); it != run.rend(); ++it)
      AppendUtf8(out, *it);
    run.clear();
  };
  std::size_t i = 0;
  while (i < str.size()) {
    const char32_t c = DecodeUtf8(str, i);
    if (IsLatinRunChar(c)) {
      run += c;
      continue;
    }
    flush();
    AppendUtf8(out, Mirrored(c));
  }
  flush();
  return out;
}

std::vector<std::string> Localization::FormatArabicString(std::string_view txt,
                                                          const Platform::TextStyle& style, float rectWidth,
                                                          int maxChar) {
  std::vector<std::string> rows;
  if (txt.empty()) return rows;
  const bool reverseRows = IsArabic(txt);
  const auto screenWidth = static_cast<float>(Platform::Screen::Width());
  const float widthLimit = rectWidth - CalcSizeMargin();
  const auto tooLong = [&](const std::string& candidate) {
    if (Platform::TextMetric::Width(candidate, style) / screenWidth >= widthLimit) return true;
    return maxChar > 0 && Utf16Length(candidate) >= static_cast<std::size_t>(maxChar);
  };

  std::size_t paragraphStart = 0;
  while (paragraphStart <= txt.size()) {
    std::size_t paragraphEnd = txt.find('\n', paragraphStart);
    if (paragraphEnd == std::string_view::npos) paragraphEnd = txt.size();
    const std::string_view paragraph = txt.substr(paragraphStart, paragraphEnd - paragraphStart);
    const std::size_t firstRow = rows.size();

    std::string row;
    std::size_t wordStart = 0;
    while (wordStart <= paragraph.size()) {
      std::size_t wordEnd = paragraph.find(' ', wordStart);
      if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
      std::string candidate = row;
      candidate.append(paragraph.substr(wordStart, wordEnd - wordStart));
      candidate += ' ';
      if (tooLong(candidate)) {
        rows.push_back(std::move(row));
        row.assign(paragraph.substr(wordStart, wordEnd - wordStart));
        row += ' ';
      } else {
        row = std::move(candidate);
      }
      wordStart = wordEnd + 1;
    }
    rows.push_back(std::move(row));

    if (reverseRows) std::reverse(rows.begin() + static_cast<std::ptrdiff_t>(firstRow), rows.end());
    paragraphStart = paragraphEnd + 1;
  }
  return rows;
}

std::string Localization::FormatArabicStringAsOneString(std::string_view txt,
                                                        const Platform::TextStyle& style, float rectWidth,
                                                        int maxChar) {
  const std::vector<std::string> rows = FormatArabicString(txt, style, rectWidth, maxChar);
  if (rows.empty()) return {};
  std::string joined;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += rows[i];
  }
  return ReverseLatinCharsInArabicString(joined);
}

}  // namespace RQTools
