#pragma once
// Localization: the texts of the current language, a table from text id to text loaded from the XML
// text resource "Localization/<language>" with English as the fallback; the cleaning of texts while they
// load (TextCleaner); the right-to-left shaping that stores Arabic texts ready for a left-to-right,
// one-glyph-per-character renderer; and the editor's character-set tools for custom fonts.
// Invariants: one instance, made by the first static call, which loads the device's language with the
// fallback; every operation is static and acts on it. A load reads into a fresh table and takes it, with
// the language name, only when the resource parsed. Stored texts are cleaned, well-formed UTF-8 with no
// U+0000 and, when they hold a character of U+0600-U+1CFF, shaped; ids are stored as written.
// Ownership: the instance and the settings are class-wide (reset through ClassResets); results are copies.
// Main thread only.
// Failures log (LogCategory::c_Error, c_Errors) and carry on, as LoadLanguage and Contains say; nothing
// is thrown but std::bad_alloc.

#include <compare>
#include <concepts>
#include <cstddef>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/SystemLanguage.h"
#include "platform/render/TextMetric.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/Event.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/serial/XmlEventReader.h"
#include "toolkit/frame/text/TextCleaner.h"
#include "toolkit/frame/text/TextTable.h"

namespace RQTools {

class Localization : public RQObject, private XmlEventHandler {
  RQ_DYNAMIC_TYPE_NAME(RQTools, Localization)

 public:
  // What a lookup gives for an id without a text: the empty text, the id itself, or the id formatted
  // into a default text, one for an unknown id and one for a known id with an empty text.
  RQ_NESTED_ENUM(RQTools.Localization, EMissingTextBehaviour, int, KeepEmpty = 0, DisplayKey = 1,
                 DefaultString = 2)
  // The place of a letter in its joined group.
  RQ_NESTED_ENUM(RQTools.Localization, ECharSituation, int, eIsolated = 0, eInitial = 1, eMedial = 2,
                 eFinal = 3)

  using OnLoadLanguageDlg = Event<>;

  // The shaped letters and the two mark lines of a text (TransformArabicString), each UTF-8.
  struct ShapedText {
    std::string Letters;
    std::string FirstMarks;
    std::string SecondMarks;

    friend bool operator==(const ShapedText&, const ShapedText&) = default;
  };

  static constexpr std::string_view c_ResourceFolder = "Localization/";
  static constexpr std::string_view c_FallbackLanguage = "English";
  // The heading of the character section in a bitmap-font generator's settings file, which the lines of
  // CreateCharsFromCharset are meant for.
  static constexpr std::string_view c_BMFCTextToFind = "# selected chars";
  // Stands for the absence of a mark in the mark lines.
  static constexpr char16_t c_NoMark = u'\u2302';

  // Raised after every load that succeeded.
  static OnLoadLanguageDlg& OnLoadLanguage();

  // --- Languages ------------------------------------------------------------------------------------
  // Loads `language`, or English when it has no resource; false when neither loads. A language name is
  // the resource's last path part: one that is empty, or holds "/", "\", ".." or a control character,
  // names no resource (the names come from a save the player can edit). A failed load (no English
  // resource, a resource that does not parse) logs an error and keeps the table and the language as
  // they were; one that succeeds raises OnLoadLanguage once, after the table and the name are in place.
  // While the texts go in, an element without two attributes or a repeated id (the first text stays)
  // logs under c_Errors.
  static bool LoadLanguage(std::string_view language);
  static bool LoadLanguage(Platform::ESystemLanguage language);
  // The name last loaded or asked for (kept when English was loaded in its place).
  static std::string GetLanguage();
  // The same as a system language; Unknown when it names none.
  static Platform::ESystemLanguage GetLanguageAsSystemLanguage();

  // --- Texts ----------------------------------------------------------------------------------------
  // The text of `textId`, with the missing-text policy for an id without one.
  static std::string GetLocalizedText(std::string_view textId);
  // The same into `localizedText`; the result tells whether the id is in the table.
  static bool GetLocalizedText(std::string_view textId, std::string& localizedText);
  // The text of the value's text form (an enumeration member's name, ...): unknown ids are checked with
  // logging and give the empty text; no missing-text policy.
  template <std::same_as<Value> V>
  static std::string GetLocalizedText(const V& textId) {
    return GetLocalizedTextOf(textId.ToString());
  }
  template <RQEnum E>
  static std::string GetLocalizedText(E textId) {
    return GetLocalizedTextOf(std::string(EnumName(textId)));
  }
  // Whether the table has `textId`; an unknown id is logged as an error when `log` and LogCheckValidity
  // are set.
  static bool Contains(std::string_view textId);
  static bool Contains(std::string_view textId, bool log);

  // --- Settings -------------------------------------------------------------------------------------
  static EMissingTextBehaviour MissingCase();
  static void SetMissingCase(EMissingTextBehaviour behaviour);
  // Runs of spaces shrink to one in the texts loaded from now on.
  static bool CleanMultiWhiteSpace();
  static void SetCleanMultiWhiteSpace(bool clean);
  static bool LogCheckValidity();
  static void SetLogCheckValidity(bool log);
  // Kept for the editor's tools; nothing reads it.
  static bool GenerateCustomCharset();
  static void SetGenerateCustomCharset(bool generate);

  // --- Character set (editor tools) -----------------------------------------------------------------
  // The 16-bit characters gathered so far.
  static const std::set<char16_t>& Chartable();
  // Gathers U+0001-U+00FF and the characters of every language that has a resource, loading each one
  // in turn without fallback (OnLoadLanguage is raised for each); the last of them stays loaded.
  static void UpdateCharset();
  // In the editor only: adds the characters of the texts, or the characters.
  static void PushToCharset(std::span<const std::string> strs);
  static void PushToCharset(std::span<const char16_t> chars);
  // One line per run of consecutive codes of `chars`, in list order: "chars=<code>" for a lone one,
  // "chars=<first>-<last>" for a longer run (decimal). 65, 66, 67, 97 gives "chars=65-67", "chars=97".
  static std::vector<std::string> CreateCharsFromCharset(std::span<const char16_t> chars);

  // --- Right-to-left shaping (LocalizationShaping.cpp) ----------------------------------------------
  // A code unit of U+0600-U+1CFF.
  static bool IsArabic(char16_t c) noexcept;
  // Whether the text has a character of that range.
  static bool IsArabic(std::string_view str) noexcept;
  // The shaping works on UTF-16 code units as its rules are written; a surrogate pair is kept whole
  // when a text is reversed.
  // A text with an Arabic-range character: each letter in its joined presentation form, lam-alef pairs
  // as ligatures, the combining marks moved to the two mark lines (U+2302 where a letter has none), and
  // every line of the three reversed into visual order (the lines keep their order). Any other text
  // comes back as it is with two empty mark lines. In the editor, with `addToCharset`, the characters
  // of the three go into the character set.
  static ShapedText TransformArabicString(std::string_view str, bool addToCharset);
  // The same into `shaped`, whose strings keep their storage (`str` may view one of them): what the
  // load of a language uses, one buffer for all its texts.
  static void TransformArabicString(std::string_view str, bool addToCharset, ShapedText& shaped);
  // While the language is "Arabic": every run of ASCII letters and decimal digits (of any script) is
  // written backwards, restoring its reading order inside a reversed line, and the brackets ( ) < > [ ]
  // { } are mirrored. Otherwise the text as it is.
  static std::string ReverseLatinCharsInArabicString(std::string_view str);
  // The text cut into rows no wider than `rectWidth` of the screen's width (less CalcSizeMargin) in
  // `style`, and shorter than `maxChar` characters when that is above 0: paragraphs at U+000A, words at
  // spaces, each word followed by a space; a word that does not fit starts the next row (so a first
  // word too wide gives an empty row first). The rows of each paragraph are in reverse order when the
  // text holds an Arabic-range character.
  static std::vector<std::string> FormatArabicString(std::string_view txt, const Platform::TextStyle& style,
                                                     float rectWidth, int maxChar);
  // Those rows joined with U+000A, then ReverseLatinCharsInArabicString; "" for no row.
  static std::string FormatArabicStringAsOneString(std::string_view txt, const Platform::TextStyle& style,
                                                   float rectWidth, int maxChar);
  static constexpr float CalcSizeMargin() noexcept { return 0.03f; }

  // No instance, every setting and the event as at start-up (tests).
  static void ResetState();

 private:
  // The shaping's buffers (LocalizationShaping.cpp).
  struct ShapeScratch;

  Localization();

  static Localization& CheckInstance();
  static std::string GetLocalizedTextOf(const std::string& textId);

  bool LoadLanguage(std::string_view language, bool fallback);

  // XML handler: OnStartParsing makes the fresh table's room; OnStartElement adds the first two
  // attributes of each element named "Text" (id, text).
  void OnStartParsing() override;
  void OnEndParsing() override;
  void OnStartElement(std::string_view name, XmlAttributes attributes) override;
  void OnEndElement(std::string_view name) override;
  void OnProcessingInstruction(std::string_view target, std::string_view data) override;
  void OnChars(std::string_view text) override;
  void OnIgnorableWhitespace(std::string_view text) override;

  // The cleaned and shaped `raw` added to the fresh table under `id`; false, nothing added, when the id
  // is there already.
  bool AddText(std::string_view id, std::string_view raw);
  static void LogDuplicate(std::string_view id);

  // Character set.
  void CreateCustomCharset();
  static void PushCharsToList(std::vector<std::string>& list, char16_t first, char16_t last);
  void ExtractCharsetFromString(std::string_view str);
  void ExtractCharsetFromLocalizedTexts();
  void AddCharToCharset(char16_t c);

  // Shaping.
  static bool IsDiacritic(char16_t c) noexcept;
  static bool IsPunctuation(char16_t c) noexcept;
  static bool IsLastChar(char16_t c) noexcept;
  static char16_t GiveMyCharBack(char16_t isolateChar, ECharSituation situation) noexcept;
  static char16_t LamAlef(char16_t b, bool isIsolated) noexcept;
  // Shapes the units `a` (the alef of each ligature cleared to U+0000) in one pass: the letters into
  // `scratch` in logical order, the two mark lines as UTF-8 in visual order.
  static void CheckCharPosition(std::span<char16_t> a, ShapeScratch& scratch);

  TextTable m_LocalizedTexts;
  std::string m_Language = std::string(c_FallbackLanguage);
  std::set<char16_t> m_CharTable;
  TextTable* m_Parsing = nullptr;  // the fresh table of the load under way
  std::size_t m_ParsingSize = 0;   // the size of its resource text, for the table's room
  bool m_ParsingMultiSpace = false;  // the multi-space setting, read once per load
  TextCleaner m_Cleaner;
  ShapedText m_Shaped;  // the shaping of the text being loaded, its storage kept from text to text
};

}  // namespace RQTools
