/*
 * Turns tagged source text into visible text with styled runs and links, then breaks those runs
 * into measured lines. The constructor passes the source through Tokenize and MatchTags, then
 * walks the tokens with one stack or counter per tag kind to build runs. Layout hands the finished
 * markup to a LineBuilder, which cuts runs into atoms and places them greedily. PreferredSize and
 * LinkAt both run a fresh layout, so sizes and link hits agree when given the same style and
 * width. Runs, atoms and pieces refer to the visible text by byte offsets, while tokens refer to
 * the source.
 */
#include "platform/ui/RichTextMarkup.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Platform {

namespace {

// --- Tags --------------------------------------------------------------------------------------------

enum class ETag : std::uint8_t { Bold, Italic, Colour, Size, Link };
// Sizes the array of stacks in MatchTags, which is indexed by the ETag value. A new tag kind must
// raise this count, or its index falls outside the array.
constexpr std::size_t c_TagKinds = 5;

// One stretch of the source. Begin and End are kept for tags too, because a tag that finds no
// partner is copied to the visible text from that range.
struct Token {
  enum class EKind : std::uint8_t { Text, Open, Close };
  EKind Kind = EKind::Text;
  ETag Tag = ETag::Bold;
  bool Matched = false;
  std::size_t Begin = 0;  // source range: the text, or the whole tag with its brackets
  std::size_t End = 0;
  Color Colour;            // <color=...>
  float Size = 0.0f;       // <size=...>
  std::string_view LinkId; // <link=...>, a view into the source
};

// ASCII letters only and independent of the locale; bytes of multi-byte UTF-8 characters pass
// unchanged.
char Lower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

struct NamedColour {
  std::string_view Name;
  Color32 Value;
};

// Searched from the front by ParseColour, ignoring case. Alternative spellings are separate rows
// with the same value.
constexpr std::array<NamedColour, 21> c_Colours{{
    {"black", {0x00, 0x00, 0x00, 0xFF}},   {"white", {0xFF, 0xFF, 0xFF, 0xFF}},
    {"red", {0xFF, 0x00, 0x00, 0xFF}},     {"green", {0x00, 0x80, 0x00, 0xFF}},
    {"blue", {0x00, 0x00, 0xFF, 0xFF}},    {"yellow", {0xFF, 0xFF, 0x00, 0xFF}},
    {"cyan", {0x00, 0xFF, 0xFF, 0xFF}},    {"magenta", {0xFF, 0x00, 0xFF, 0xFF}},
    {"orange", {0xFF, 0xA5, 0x00, 0xFF}},  {"purple", {0x80, 0x00, 0x80, 0xFF}},
    {"grey", {0x80, 0x80, 0x80, 0xFF}},    {"gray", {0x80, 0x80, 0x80, 0xFF}},
    {"brown", {0xA5, 0x2A, 0x2A, 0xFF}},   {"lime", {0x00, 0xFF, 0x00, 0xFF}},
    {"navy", {0x00, 0x00, 0x80, 0xFF}},    {"teal", {0x00, 0x80, 0x80, 0xFF}},
    {"olive", {0x80, 0x80, 0x00, 0xFF}},   {"maroon", {0x80, 0x00, 0x00, 0xFF}},
    {"silver", {0xC0, 0xC0, 0xC0, 0xFF}},  {"aqua", {0x00, 0xFF, 0xFF, 0xFF}},
    {"fuchsia", {0xFF, 0x00, 0xFF, 0xFF}},
}};

int HexDigit(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  const char l = Lower(c);
  if (l >= 'a' && l <= 'f') return l - 'a' + 10;
  return -1;
}

std::optional<Color> ParseColour(std::string_view value) {
  if (!value.empty() && value.front() == '#') {
    const std::string_view digits = value.substr(1);
    // Besides fixing the accepted forms, this keeps digits[i + 1] inside the view and i / 2 at
    // most 3 in the loop below.
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    // Alpha starts opaque, and six digits leave it so. "#FF8000" gives 255, 128, 0, 255, while
    // "#FF800080" also sets the fourth byte, to 128.
    std::array<std::uint8_t, 4> bytes{0, 0, 0, 0xFF};
    for (std::size_t i = 0; i < digits.size(); i += 2) {
      const int high = HexDigit(digits[i]);
      const int low = HexDigit(digits[i + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      bytes[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return ToColor(Color32{bytes[0], bytes[1], bytes[2], bytes[3]});
  }
  for (const NamedColour& named : c_Colours)
    if (EqualsNoCase(value, named.Name)) return ToColor(named.Value);
  return std::nullopt;
}

std::optional<float> ParseSize(std::string_view value) {
  // Digits, then optionally '.' and digits: no sign, exponent, "inf" or "nan".
  std::size_t i = 0;
  while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i;
  if (i == 0) return std::nullopt;
  if (i < value.size()) {
    if (value[i] != '.') return std::nullopt;
    const std::size_t fraction = ++i;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i;
    // "12.5" passes; "12." has no fraction digits and "12.5px" has a tail, so both are refused.
    // ".5" already failed above for want of a leading digit.
    if (i == fraction || i != value.size()) return std::nullopt;
  }
  float size = 0.0f;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
  // A value too large for a float is out of range as well as above the bound.
  if (error != std::errc{} || end != value.data() + value.size()) return std::nullopt;
  // Zero passes the digit check and is refused here; 1024 is still accepted and 1024.5 is not.
  if (!(size > 0.0f) || size > RichTextMarkup::c_MaxSize) return std::nullopt;
  return size;
}

std::optional<ETag> TagNamed(std::string_view name) noexcept {
  if (EqualsNoCase(name, "b")) return ETag::Bold;
  if (EqualsNoCase(name, "i")) return ETag::Italic;
  if (EqualsNoCase(name, "color")) return ETag::Colour;
  if (EqualsNoCase(name, "size")) return ETag::Size;
  if (EqualsNoCase(name, "link")) return ETag::Link;
  return std::nullopt;
}

// The tag between '<' and '>' (neither is in `body`), or nothing when it is not a tag of the markup.
std::optional<Token> ParseTag(std::string_view body) {
  Token token;
  if (!body.empty() && body.front() == '/') {
    // The whole rest of the body must be a tag name, so "</b>" closes bold while "</color=red>"
    // and "</>" stay text.
    const std::optional<ETag> tag = TagNamed(body.substr(1));
    if (!tag) return std::nullopt;
    token.Kind = Token::EKind::Close;
    token.Tag = *tag;
    return token;
  }
  token.Kind = Token::EKind::Open;
  // The first '=' splits name from value, so a link id may itself contain one: "link=a=b" has the
  // id "a=b". Without '=', find gives npos and the name is the whole body.
  const std::size_t equals = body.find('=');
  const std::optional<ETag> tag = TagNamed(body.substr(0, equals));
  if (!tag) return std::nullopt;
  token.Tag = *tag;
  const bool takesValue = *tag == ETag::Colour || *tag == ETag::Size || *tag == ETag::Link;
  if (!takesValue) {
    // Bold and italic take no value, so "<b=1>" is text.
    if (equals != std::string_view::npos) return std::nullopt;
    return token;
  }
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view value = body.substr(equals + 1);
  if (!value.empty() && value.front() == '"') {
    // A lone quote is both the first and the last character; the size test refuses it before
    // size() - 2 can wrap around.
    if (value.size() < 2 || value.back() != '"') return std::nullopt;
    value = value.substr(1, value.size() - 2);
    if (value.find('"') != std::string_view::npos) return std::nullopt;
    // Only a link id may hold blanks, and only quoted.
    if (*tag != ETag::Link && value.find(' ') != std::string_view::npos) return std::nullopt;
  } else if (value.find_first_of("\" ") != std::string_view::npos) {
    return std::nullopt;
  }
  // Catches both "<link=>" and a pair of quotes with nothing between them.
  if (value.empty()) return std::nullopt;
  switch (*tag) {
    case ETag::Colour: {
      const std::optional<Color> colour = ParseColour(value);
      if (!colour) return std::nullopt;
      token.Colour = *colour;
      break;
    }
    case ETag::Size: {
      const std::optional<float> size = ParseSize(value);
      if (!size) return std::nullopt;
      token.Size = *size;
      break;
    }
    default:
      token.LinkId = value;
      break;
  }
  return token;
}

// Splits the source into text and tag tokens. A '<' starts a tag candidate that ends at the next '>';
// a second '<' first ends the candidate as text, so every byte is scanned at most twice.
std::vector<Token> Tokenize(std::string_view source) {
  std::vector<Token> tokens;
  // Start of the text not yet emitted. It moves only when a tag is accepted, so refused candidates
  // join the text around them: "a<x>b<b>" gives the text range [0, 5) and then the tag [5, 8).
  std::size_t textBegin = 0;
  auto flushText = [&](std::size_t end) {
    if (end > textBegin) {
      Token text;
      text.Begin = textBegin;
      text.End = end;
      tokens.push_back(text);
    }
  };
  std::size_t i = 0;
  while (i < source.size()) {
    if (source[i] != '<') {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < source.size() && source[j] != '>' && source[j] != '<') ++j;
    if (j < source.size() && source[j] == '>') {
      if (std::optional<Token> tag = ParseTag(source.substr(i + 1, j - i - 1))) {
        // The text before the tag must be pushed first, since later steps rely on tokens being in
        // source order.
        flushText(i);
        tag->Begin = i;
        tag->End = j + 1;
        tokens.push_back(*tag);
        textBegin = j + 1;
      }
      i = j + 1;
    } else {
      // In "a < b <i>" the first '<' runs into the second one, so scanning resumes there and "a <
      // b " stays one text token.
      i = j;  // the next '<', or the end: all of it so far is text
    }
  }
  flushText(source.size());
  return tokens;
}

// Pairs openings and closings kind by kind; what stays unpaired, or is nested too deep, is text.
void MatchTags(std::vector<Token>& tokens) {
  // One stack of token indices per kind, so "<b><i></b></i>" pairs both kinds although they
  // overlap.
  std::array<std::vector<std::size_t>, c_TagKinds> open;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    Token& token = tokens[i];
    if (token.Kind == Token::EKind::Text) continue;
    std::vector<std::size_t>& stack = open[static_cast<std::size_t>(token.Tag)];
    if (token.Kind == Token::EKind::Open) {
      // An opening beyond the limit is not pushed, and closings go to the openings that were. With
      // 33 "<b>" followed by 33 "</b>", the last opening and the last closing stay text.
      if (stack.size() < RichTextMarkup::c_MaxNesting) stack.push_back(i);
    } else if (!stack.empty()) {
      // Both partners are marked together. The RichTextMarkup constructor depends on this: a
      // matched closing there pops a stack without checking that it is filled.
      tokens[stack.back()].Matched = true;
      token.Matched = true;
      stack.pop_back();
    }
  }
}

// --- Layout ------------------------------------------------------------------------------------------

struct Atom {
  enum class EKind : std::uint8_t { Newline, Spaces, Word };
  EKind Kind = EKind::Word;
  std::size_t Run = 0;
  std::size_t Begin = 0;
  std::size_t End = 0;
};

// The next code point boundary after `at`: continuation bytes stay with the byte before them.
std::size_t NextCodePoint(std::string_view text, std::size_t at, std::size_t end) noexcept {
  // Advances by at least one byte, so loops built on it end. For the bytes C3 A9 at offset 0 it
  // returns 2, or 1 if `end` is 1.
  std::size_t next = at + 1;
  while (next < end && (static_cast<unsigned char>(text[next]) & 0xC0u) == 0x80u) ++next;
  return next;
}

// Builds one layout by greedy wrapping. Spaces are held back until a word follows them on the same
// line, which is how trailing spaces stay out of the pieces, widths and heights. It keeps a
// reference to the markup, which must outlive it.
class LineBuilder {
 public:
  // A NaN width counts as unlimited; otherwise the comparison in Fits would fail each time and
  // leave one code point per line. Zero and negative widths do wrap.
  LineBuilder(const RichTextMarkup& markup, const TextStyle& base, float width)
      : m_Markup(markup), m_Unlimited(std::isnan(width) || width == std::numeric_limits<float>::infinity()),
        m_Width(width) {
    m_Styles.reserve(markup.Runs().size());
    m_Heights.reserve(markup.Runs().size());
    for (const RichTextRun& run : markup.Runs()) {
      // m_Styles and m_Heights are parallel to Runs() and indexed by run. Only font and size go to
      // the metric, so bold, italic and colour do not change a measured width.
      TextStyle style{base.Font, run.Style.Size.value_or(base.Size)};
      m_Heights.push_back(TextMetric::Height(std::string_view{}, style));
      m_Styles.push_back(std::move(style));
    }
    m_BaseHeight = TextMetric::Height(std::string_view{}, base);
  }

  // Good for one call per builder, as the finished layout is moved out at the end.
  RichTextLayout Build() {
    const std::vector<Atom> atoms = Atoms();
    std::size_t a = 0;
    while (a < atoms.size()) {
      const Atom& atom = atoms[a];
      if (atom.Kind == Atom::EKind::Newline) {
        // The line break lends its run's height to the line it ends, so a blank line inside a
        // large <size> is as high as that size.
        TakeHeight(atom.Run);
        EndLine(false);
        ++a;
      } else if (atom.Kind == Atom::EKind::Spaces) {
        if (!(m_SoftLine && !m_LineHasWord)) {
          m_Pending.push_back({atom.Run, atom.Begin, atom.End, Measure(atom.Run, atom.Begin, atom.End)});
          m_PendingWidth += m_Pending.back().Width;
        }
        ++a;
      } else {
        // A style change in the middle of a word splits it into several atoms. They are gathered
        // here and placed as one word, so a line does not break at a tag unless the word is too
        // wide.
        std::size_t wordEnd = a;
        while (wordEnd < atoms.size() && atoms[wordEnd].Kind == Atom::EKind::Word) ++wordEnd;
        PlaceWord(atoms, a, wordEnd);
        a = wordEnd;
      }
    }
    // Closes the last line even when it is empty: an empty text has one line of base height, and
    // "a\n" has two lines.
    EndLine(false);
    return std::move(m_Layout);
  }

 private:
  struct Placed {
    std::size_t Run;
    std::size_t Begin;
    std::size_t End;
    float Width;
  };

  // Cuts each run separately, so an atom has a single style. "ab<b>c</b> d" gives the words [0, 2)
  // and [2, 3), the space [3, 4) and the word [4, 5). Each newline is its own atom, while
  // neighbouring spaces in a run share one.
  std::vector<Atom> Atoms() const {
    std::vector<Atom> atoms;
    const std::string& text = m_Markup.VisibleText();
    const std::vector<RichTextRun>& runs = m_Markup.Runs();
    for (std::size_t r = 0; r < runs.size(); ++r) {
      std::size_t i = runs[r].Begin;
      while (i < runs[r].End) {
        Atom atom;
        atom.Run = r;
        atom.Begin = i;
        if (text[i] == '\n') {
          atom.Kind = Atom::EKind::Newline;
          ++i;
        } else if (text[i] == ' ') {
          atom.Kind = Atom::EKind::Spaces;
          while (i < runs[r].End && text[i] == ' ') ++i;
        } else {
          atom.Kind = Atom::EKind::Word;
          while (i < runs[r].End && text[i] != ' ' && text[i] != '\n') ++i;
        }
        atom.End = i;
        atoms.push_back(atom);
      }
    }
    return atoms;
  }

  float Measure(std::size_t run, std::size_t begin, std::size_t end) const {
    return TextMetric::Width(std::string_view(m_Markup.VisibleText()).substr(begin, end - begin), m_Styles[run]);
  }

  bool Fits(float right) const noexcept {
    // Sums of float widths depend on the order of adding. Without the tolerance, a text laid out
    // at exactly its own preferred width could wrap its last word.
    return m_Unlimited || right <= m_Width + RichTextMarkup::c_FitTolerance;
  }

  void PlaceWord(const std::vector<Atom>& atoms, std::size_t first, std::size_t last) {
    std::vector<Placed> parts;
    float wordWidth = 0.0f;
    for (std::size_t i = first; i < last; ++i) {
      parts.push_back({atoms[i].Run, atoms[i].Begin, atoms[i].End, Measure(atoms[i].Run, atoms[i].Begin, atoms[i].End)});
      wordWidth += parts.back().Width;
    }
    // With 10 units per character and a width of 50, "aaa bbb" needs 30 + 10 + 30 = 70, so "bbb"
    // starts a new line. EndLine drops the waiting space. A line without a word is not ended,
    // since breaking would gain no room but for its indent.
    if (m_LineHasWord && !Fits(m_X + m_PendingWidth + wordWidth)) EndLine(true);
    // Asked again because EndLine has reset m_X and m_PendingWidth; a word that did not fit behind
    // others may fit on a line of its own.
    const bool whole = Fits(m_X + m_PendingWidth + wordWidth);
    for (const Placed& space : m_Pending) Place(space, false);
    m_Pending.clear();
    m_PendingWidth = 0.0f;
    if (whole) {
      for (const Placed& part : parts) Place(part, true);
      return;
    }
    // Wider than the line: code point by code point, at least one per line.
    const std::string_view text = m_Markup.VisibleText();
    for (const Placed& part : parts) {
      std::size_t at = part.Begin;
      while (at < part.End) {
        const std::size_t next = NextCodePoint(text, at, part.End);
        const Placed codePoint{part.Run, at, next, Measure(part.Run, at, next)};
        // At 10 units per code point and a width of 25, "abcde" becomes "ab", "cd" and "e". The
        // m_LineHasWord test lets the first code point through however narrow the line is, so the
        // loop makes progress.
        if (m_LineHasWord && !Fits(m_X + codePoint.Width)) EndLine(true);
        Place(codePoint, true);
        at = next;
      }
    }
  }

  void Place(const Placed& placed, bool word) {
    std::vector<RichTextPiece>& pieces = m_Layout.Pieces;
    // Extends the previous piece when the text simply goes on in the same run. m_PieceCount > 0
    // limits this to the current line: in a word broken between lines the byte ranges also touch,
    // and the pieces must stay apart.
    if (m_PieceCount > 0 && pieces.back().Run == placed.Run && pieces.back().End == placed.Begin) {
      pieces.back().End = placed.End;
      pieces.back().Width += placed.Width;
    } else {
      RichTextPiece piece;
      piece.Run = placed.Run;
      piece.Link = m_Markup.Runs()[placed.Run].Style.Link;
      piece.Begin = placed.Begin;
      piece.End = placed.End;
      piece.X = m_X;
      piece.Width = placed.Width;
      pieces.push_back(piece);
      ++m_PieceCount;
    }
    m_X += placed.Width;
    TakeHeight(placed.Run);
    if (word) {
      m_LineHasWord = true;
      // Recorded after words only, so spaces count towards the width once a word has followed
      // them.
      m_LineWidth = m_X;
    }
  }

  void TakeHeight(std::size_t run) noexcept {
    // The first height on a line is taken as it is, so a line of small text may be lower than the
    // base height.
    m_LineHeight = m_HasHeight ? std::max(m_LineHeight, m_Heights[run]) : m_Heights[run];
    m_HasHeight = true;
  }

  void EndLine(bool soft) {
    RichTextLine line;
    // The line's pieces are the last m_PieceCount ones pushed, so this must run before the counter
    // is reset.
    line.FirstPiece = m_Layout.Pieces.size() - m_PieceCount;
    line.PieceCount = m_PieceCount;
    // The height summed so far is the top of this line; it must be read before the line's own
    // height is added.
    line.Top = m_Layout.Height;
    line.Height = m_HasHeight ? m_LineHeight : m_BaseHeight;
    line.Width = m_LineWidth;
    m_Layout.Lines.push_back(line);
    m_Layout.Height += line.Height;
    m_Layout.Width = std::max(m_Layout.Width, line.Width);
    m_X = 0.0f;
    m_LineWidth = 0.0f;
    m_LineHeight = 0.0f;
    m_HasHeight = false;
    m_PieceCount = 0;
    m_LineHasWord = false;
    m_SoftLine = soft;
    m_Pending.clear();
    m_PendingWidth = 0.0f;
  }

  const RichTextMarkup& m_Markup;
  const bool m_Unlimited;
  const float m_Width;
  std::vector<TextStyle> m_Styles;
  std::vector<float> m_Heights;
  float m_BaseHeight = 0.0f;

  RichTextLayout m_Layout;
  std::vector<Placed> m_Pending;  // spaces waiting for a word on the line
  float m_PendingWidth = 0.0f;
  float m_X = 0.0f;
  float m_LineWidth = 0.0f;
  float m_LineHeight = 0.0f;
  bool m_HasHeight = false;
  std::size_t m_PieceCount = 0;
  bool m_LineHasWord = false;
  bool m_SoftLine = false;
};

}  // namespace

// --- RichTextLayout --------------------------------------------------------------------------------

int RichTextLayout::LinkAt(float x, float y) const {
  for (const RichTextLine& line : Lines) {
    if (!(y >= line.Top && y < line.Top + line.Height)) continue;
    for (std::size_t p = line.FirstPiece; p < line.FirstPiece + line.PieceCount && p < Pieces.size(); ++p) {
      const RichTextPiece& piece = Pieces[p];
      if (x >= piece.X && x < piece.X + piece.Width) return piece.Link;
    }
    return -1;
  }
  return -1;
}

// --- RichTextMarkup --------------------------------------------------------------------------------

RichTextMarkup::RichTextMarkup(std::string_view source, EMode mode) : m_Source(source), m_Mode(mode) {
  if (mode == EMode::Literal) {
    m_Visible = m_Source;
    // An empty text gets no run, which keeps runs from being empty ranges.
    if (!m_Visible.empty()) m_Runs.push_back({0, m_Visible.size(), {}});
    return;
  }
  // Tokens are cut from m_Source rather than the parameter, and their link ids are views into it,
  // so m_Source must stay unchanged while they are in use.
  std::vector<Token> tokens = Tokenize(m_Source);
  MatchTags(tokens);

  m_Visible.reserve(m_Source.size());
  std::vector<Color> colours;
  std::vector<float> sizes;
  std::vector<int> links;
  int bold = 0;
  int italic = 0;
  // Copies a source range to the visible text in the style open at that moment; the stacks must
  // therefore be up to date before the next token is appended.
  auto append = [&](std::size_t begin, std::size_t end) {
    if (end <= begin) return;
    RichTextStyle style;
    if (!colours.empty()) style.Colour = colours.back();
    if (!sizes.empty()) style.Size = sizes.back();
    style.Bold = bold > 0;
    style.Italic = italic > 0;
    style.Link = links.empty() ? -1 : links.back();
    const std::size_t at = m_Visible.size();
    m_Visible.append(m_Source, begin, end - begin);
    // Tags with no text between them leave no trace: "a<b></b>c" is the single run [0, 2). This is
    // what keeps neighbouring runs different.
    if (!m_Runs.empty() && m_Runs.back().Style == style)
      m_Runs.back().End = m_Visible.size();
    else
      m_Runs.push_back({at, m_Visible.size(), style});
  };
  for (const Token& token : tokens) {
    // A tag without a partner is shown with its brackets, styled like the text around it.
    if (token.Kind == Token::EKind::Text || !token.Matched) {
      append(token.Begin, token.End);
      continue;
    }
    const bool opening = token.Kind == Token::EKind::Open;
    switch (token.Tag) {
      case ETag::Bold:
        bold += opening ? 1 : -1;
        break;
      case ETag::Italic:
        italic += opening ? 1 : -1;
        break;
      case ETag::Colour:
        if (opening)
          colours.push_back(token.Colour);
        else
          colours.pop_back();
        break;
      case ETag::Size:
        if (opening)
          sizes.push_back(token.Size);
        else
          sizes.pop_back();
        break;
      case ETag::Link:
        if (opening) {
          // The index is taken before the push, so it is the position the new link is about to
          // get.
          links.push_back(static_cast<int>(m_Links.size()));
          // End is provisional until the closing tag sets it. A link around no text keeps Begin
          // equal to End and has no run.
          m_Links.push_back({std::string(token.LinkId), m_Visible.size(), m_Visible.size()});
        } else {
          m_Links[static_cast<std::size_t>(links.back())].End = m_Visible.size();
          links.pop_back();
        }
        break;
    }
  }
}

int RichTextMarkup::FindLink(std::string_view id) const noexcept {
  // Ids are compared byte for byte, unlike tag names, so case matters.
  for (std::size_t i = 0; i < m_Links.size(); ++i)
    if (m_Links[i].Id == id) return static_cast<int>(i);
  return -1;
}

RichTextLayout RichTextMarkup::Layout(const TextStyle& base, float width) const {
  // The builder refers to this markup only within this expression. Nothing is cached, so each call
  // measures the text again.
  return LineBuilder(*this, base, width).Build();
}

Vector2 RichTextMarkup::PreferredSize(const TextStyle& base, float width, float height) const {
  (void)height;
  const RichTextLayout layout = Layout(base, width);
  return {layout.Width, layout.Height};
}

int RichTextMarkup::LinkAt(const TextStyle& base, const Rect& rect, const Vector2& point) const {
  // Turns an upward y into a distance from the top: with rect.x 5 and YMax() 110, the point (25,
  // 100) becomes (20, 10) in the layout.
  return Layout(base, rect.width).LinkAt(point.x - rect.x, rect.YMax() - point.y);
}

}  // namespace Platform
