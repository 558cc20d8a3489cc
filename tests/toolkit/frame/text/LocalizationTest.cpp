// Localisation: languages and their fallbacks, failed loads that keep what was loaded, unsafe names, the
// cleaning of texts, repeated ids and elements without their attributes, the texts of language files of
// many shapes, the missing-text policies, the object form, and the character-set tools.

#include "toolkit/frame/text/Localization.h"

#include <gmock/gmock.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/device/Application.h"
#include "tests/toolkit/frame/text/LocalizationTestSupport.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/serial/XmlEventReader.h"

namespace LocalizationTests {

// The members serve as text ids by their names in the lookup tests. "Quit" is an entry of
// LookupTest's English table and "Play" is not, which gives one known and one unknown enum id.
RQ_ENUM(Tests, ETextId, int, Play, Quit)

namespace {

using Platform::ESystemLanguage;
using RQTest::Messages;
using RQTools::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using EMissing = Localization::EMissingTextBehaviour;
namespace Headless = Platform::Headless;

// Counts the raises of OnLoadLanguage, with the language each one saw.
struct LoadCounter {
  // A test creates the counter after the loads it does not want to see, so the list starts empty
  // at the load under test.
  std::vector<std::string> seen;
  LoadCounter() {
    // The handler keeps this object's address, so the counter has to live as long as loads can
    // still raise the event. It reads GetLanguage() during the raise, which also shows that the
    // new name is already set by then.
    Localization::OnLoadLanguage().Subscribe(this, [this] { seen.push_back(Localization::GetLanguage()); });
  }
};

// Two languages sharing the id "hello" with different texts, so a lookup tells which table is
// loaded. "only_en" is in English alone and shows whether anything of that table is left after a
// change.
class LanguageTest : public LocalizationTest {
 protected:
  void SetUp() override {
    // The base prepares the process first; the languages are then registered in that state.
    LocalizationTest::SetUp();
    AddLanguage("English", {{"hello", "Hello"}, {"only_en", "English only"}});
    AddLanguage("French", {{"hello", "Bonjour"}});
  }
};

// No test line loads a language: the lookup itself does it. The device's language is therefore set
// before the first call to Localization.
TEST_F(LanguageTest, TheFirstCallLoadsTheDevicesLanguage) {
  Headless::SetSystemLanguage(ESystemLanguage::French);
  EXPECT_EQ(Localization::GetLocalizedText("hello"), "Bonjour");
  EXPECT_EQ(Localization::GetLanguage(), "French");
  EXPECT_EQ(Localization::GetLanguageAsSystemLanguage(), ESystemLanguage::French);
}

TEST_F(LanguageTest, ALanguageWithoutResourceLoadsEnglishAndKeepsTheNameAsked) {
  // French is loaded first so that "Hello" below can come just from the fallback, and before the
  // counter exists so that this load is not counted.
  Localization::LoadLanguage(ESystemLanguage::French);
  LoadCounter counter;
  // Falling back to English counts as success, and the event is raised once, with the name asked
  // and not a second time for English. Afterwards the table is English while both language getters
  // say German, so the name does not tell which resource was read.
  EXPECT_TRUE(Localization::LoadLanguage("German"));
  EXPECT_EQ(Localization::GetLanguage(), "German");
  EXPECT_EQ(Localization::GetLanguageAsSystemLanguage(), ESystemLanguage::German);
  EXPECT_EQ(Localization::GetLocalizedText("hello"), "Hello");
  EXPECT_THAT(counter.seen, ElementsAre("German"));
}

TEST_F(LanguageTest, AnEmptyNameLoadsEnglish) {
  Localization::LoadLanguage("French");
  EXPECT_TRUE(Localization::LoadLanguage(""));
  EXPECT_EQ(Localization::GetLocalizedText("hello"), "Hello");
  // No member of the enumeration has an empty name, so the conversion gives Unknown although the
  // English texts are loaded.
  EXPECT_EQ(Localization::GetLanguageAsSystemLanguage(), ESystemLanguage::Unknown);
}

// A load replaces the whole table: nothing of the language before stays.
TEST_F(LanguageTest, ALoadReplacesTheWholeTable) {
  Localization::LoadLanguage("English");
  EXPECT_TRUE(Localization::Contains("only_en"));
  Localization::LoadLanguage("French");
  // The second argument turns off the log line for an unknown id.
  EXPECT_FALSE(Localization::Contains("only_en", false));
  EXPECT_EQ(Localization::GetLocalizedText("hello"), "Bonjour");
}

// Uses the base fixture because LanguageTest would register English, and the case needs both the
// asked language and the fallback to be absent.
TEST_F(LocalizationTest, WithoutEnglishTheLoadFailsAndKeepsTableAndLanguage) {
  Headless::SetSystemLanguage(ESystemLanguage::French);
  AddLanguage("French", {{"hello", "Bonjour"}});
  // This lookup loads French as the device's language, so there is a table and a name to keep when
  // the next load fails.
  EXPECT_EQ(Localization::GetLocalizedText("hello"), "Bonjour");
  LoadCounter counter;

  EXPECT_FALSE(Localization::LoadLanguage("German"));
  EXPECT_EQ(Localization::GetLanguage(), "French");
  EXPECT_EQ(Localization::GetLocalizedText("hello"), "Bonjour");
  EXPECT_THAT(Messages("Error"), ElementsAre("Unable to find: German neither English"));
  // A failed load raises no event, so subscribers are not told to refresh for texts that did not
  // change.
  EXPECT_THAT(counter.seen, IsEmpty());
}

TEST_F(LanguageTest, AMalformedResourceFailsAndKeepsTableAndLanguage) {
  // The Text element is never closed, so "</Texts>" does not match it. Its attributes are complete
  // before the error, which makes the check of "hello" below meaningful: a load that filled the
  // table while reading would leave "Kaputt" in it.
  AddResource("Broken", "<Texts><Text id=\"hello\" value=\"Kaputt\"></Texts>");
  Localization::LoadLanguage("French");
  LoadCounter counter;

  // A resource that exists but cannot be read is a failure, not a reason to fall back: English is
  // registered here and is still not loaded.
  EXPECT_FALSE(Localization::LoadLanguage("Broken"));
  EXPECT_EQ(Localization::GetLanguage(), "French");
  EXPECT_EQ(Localization::GetLocalizedText("hello"), "Bonjour");
  EXPECT_THAT(Messages("Error"),
              ElementsAre("Localization.LoadLanguage() failed - unreadable resource: Localization/Broken"));
  EXPECT_THAT(counter.seen, IsEmpty());
}

// The fallback's path is the one named when English itself is the malformed resource.
TEST_F(LocalizationTest, AMalformedEnglishFallbackNamesItsPath) {
  AddResource("English", "not xml");
  AddLanguage("French", {{"hello", "Bonjour"}});
  // Keeps a first-use load of the device's language away from the unreadable English, which would
  // add an error line of its own to the one expected below.
  Headless::SetSystemLanguage(ESystemLanguage::French);
  Localization::LoadLanguage("French");
  EXPECT_FALSE(Localization::LoadLanguage("German"));
  EXPECT_EQ(Localization::GetLocalizedText("hello"), "Bonjour");
  EXPECT_THAT(Messages("Error"),
              ElementsAre("Localization.LoadLanguage() failed - unreadable resource: Localization/English"));
}

class UnsafeNameTest : public LanguageTest, public ::testing::WithParamInterface<const char*> {};

// The name comes from a save the player can edit: a path step, a separator or a control character
// never reaches a resource other than "Localization/<name>"; English is loaded instead.
TEST_P(UnsafeNameTest, LoadsEnglishInsteadOfAnyOtherResource) {
  // Two of the names under test get a resource of their own. If such a name were used as a path,
  // the lookup would give "Nested" or "Control" and not "Hello".
  AddLanguage("sub/French", {{"hello", "Nested"}});
  AddLanguage("French\n", {{"hello", "Control"}});
  Localization::LoadLanguage("French");
  EXPECT_TRUE(Localization::LoadLanguage(GetParam()));
  EXPECT_EQ(Localization::GetLocalizedText("hello"), "Hello");
  // The refused name is still kept as the language, as with any name that falls back, and no error
  // is logged for it.
  EXPECT_EQ(Localization::GetLanguage(), GetParam());
  EXPECT_THAT(Messages("Error"), IsEmpty());
}

// Two dots are refused even inside a name ("Fr..ench"). The control characters go beyond the ASCII
// ones under 0x20: 0x7F is DEL, and the bytes C2 85 are the UTF-8 form of U+0085.
INSTANTIATE_TEST_SUITE_P(Names, UnsafeNameTest,
                         ::testing::Values("sub/French", "../French", "..", "Fr..ench", "sub\\French",
                                           "French\n", "Fr\tench", "Fr\x7F", "Fr\xC2\x85"));

TEST_F(LanguageTest, TheSystemLanguageFormLoadsByTheMembersName) {
  EXPECT_TRUE(Localization::LoadLanguage(ESystemLanguage::French));
  EXPECT_EQ(Localization::GetLanguage(), "French");
  // Unknown is treated like any other name: "Unknown" has no resource, so English is loaded under
  // that name.
  EXPECT_TRUE(Localization::LoadLanguage(ESystemLanguage::Unknown));
  EXPECT_EQ(Localization::GetLanguage(), "Unknown");
  EXPECT_EQ(Localization::GetLocalizedText("hello"), "Hello");
}

// --- Cleaning ------------------------------------------------------------------------------------------

struct CleanCase {
  // Becomes the test's name in the suite, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // The text as the language file holds it. "\\n" in a case is a backslash and an n, two
  // characters that the cleaning turns into a line break.
  const char* raw;
  const char* stored;
  bool multiSpace = false;
};

class CleaningTest : public LocalizationTest, public ::testing::WithParamInterface<CleanCase> {};

// Some results depend on the order of the steps. "  \\t padded \\n " gives "padded", so the
// escapes are turned into blanks before the ends are trimmed. "Non  !" keeps its first space, as
// just the one touching the mark becomes U+00A0. Of the curly quotes, U+2019 and U+201C are
// replaced while U+201D and U+2018 stay.
TEST_P(CleaningTest, StoresTheCleanedText) {
  // The raw text goes through pugixml, which escapes markup characters on writing. "a & <b>"
  // therefore reaches the cleaning as it stands here.
  AddLanguage("English", {{"t", GetParam().raw}});
  // Set before the load, because the texts are cleaned on their way into the table. With it on, "a
  // b  c" is stored as "a b c".
  Localization::SetCleanMultiWhiteSpace(GetParam().multiSpace);
  Localization::LoadLanguage("English");
  EXPECT_EQ(Localization::GetLocalizedText("t"), GetParam().stored);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rules, CleaningTest, ::testing::Values(
    CleanCase{"Plain", "Play now", "Play now"},
    CleanCase{"Tab", "a\\tb", "a\tb"},
    CleanCase{"DashThenNonBreakingSpace", "a \u2013 b", "a -\u00A0b"},
    CleanCase{"Quotes", "l\u2019\u00e9t\u00e9 \u201cchaud\u201d \u2018x", "l'\u00e9t\u00e9 \"chaud\u201d \u2018x"},
    CleanCase{"Ellipsis", "Wait\u2026", "Wait..."},
    CleanCase{"MultiSpaceOn", "a   b  c", "a b c", true},
    CleanCase{"MultiSpaceOff", "a   b  c", "a   b  c", false},
    CleanCase{"BreakEscapeWithSpaces", "one \\n two", "one\ntwo"},
    CleanCase{"BreakRemovesWholeRuns", "one   \\n   two", "one\ntwo"},
    CleanCase{"SectionSignBreak", "one \u00a7 two\u00a7three", "one\ntwo\nthree"},
    CleanCase{"TwoBreaks", "a \\n \\n b", "a\n\nb"},
    CleanCase{"FrenchPunctuation", "Bonjour ! Quoi ? Oui : non ; si", "Bonjour\u00A0! Quoi\u00A0? Oui\u00A0: non\u00A0; si"},
    CleanCase{"Guillemets", "\u00ab Salut \u00bb", "\u00ab\u00A0Salut\u00A0\u00bb"},
    CleanCase{"OnlyTheSpaceNextToIt", "Non  !", "Non \u00A0!"},
    CleanCase{"HyphenWithoutSpace", "re-entry", "re-entry"},
    CleanCase{"Trims", "  \\t padded \\n ", "padded"},
    CleanCase{"NonBreakingSpaceIsNotTrimmed", "\u00a0x", "\u00a0x"},
    CleanCase{"OnlyBlanks", " \\n\\t ", ""},
    CleanCase{"MarkupCharacters", "a & <b> \"c\"", "a & <b> \"c\""},
    CleanCase{"OtherBackslashesStay", "C:\\path\\", "C:\\path\\"},
    CleanCase{"IllFormedBytes", "a\xFF" "b", "a\uFFFDb"}),
    [](const ::testing::TestParamInfo<CleanCase>& c) { return std::string(c.param.name); });
// clang-format on

// --- Entries -------------------------------------------------------------------------------------------

TEST_F(LocalizationTest, TheFirstOfARepeatedIdStaysAndBadElementsAreSkippedWithErrorsLines) {
  // Written by hand because AddLanguage can produce just Text elements with an id and a value,
  // directly under the root.
  AddResource("English", R"(<Texts>
    <Text id="a" value="first"/>
    <Text id="a" value="second"/>
    <Text id="b"/>
    <Text/>
    <Other id="o" value="not a text"/>
    <Group><Text key="c" text="named otherwise" extra="x"/></Group>
    <Text id="e" value=""/>
  </Texts>)");
  // The first call loads the device's language, English.
  EXPECT_EQ(Localization::GetLocalizedText("a"), "first");
  // The entry counts although it is nested in Group, names its attributes otherwise and has a
  // third one. Position decides: the first value is the id, the second the text.
  EXPECT_EQ(Localization::GetLocalizedText("c"), "named otherwise");
  EXPECT_FALSE(Localization::Contains("b", false));
  EXPECT_FALSE(Localization::Contains("o", false));
  // An empty value still makes an entry. It is a known id with an empty text, which the
  // missing-text policies treat differently from an unknown id.
  EXPECT_TRUE(Localization::Contains("e"));
  // Three lines for the repeated "a", the Text with one attribute and the Text with none. The
  // Other element is passed over without a line. These go to "Errors", while failed loads and
  // unknown ids go to "Error".
  EXPECT_THAT(Messages("Errors"), ElementsAre("You have entered the same entry twice: a",
                                              "Some elements were not readable due to a Null pointer",
                                              "Some elements were not readable due to a Null pointer"));
}

// A repeated id is told once, the first text kept, whatever else the file holds up to its end.
TEST_F(LocalizationTest, RepeatedIdsAreToldOnceWhateverTheFileHoldsAfterThem) {
  // Left without its end tag so that the two resources below share these elements and differ just
  // in what follows them.
  const std::string texts = R"(<Texts>
    <Text id="a" value="first"/>
    <Text id="a" value="second"/>
    <Text id="b" value="Bonjour !"/>
  )";
  AddResource("English", texts + "</Texts>");
  // A comment is one of the shapes LanguageFileReader declines, and here it comes after the
  // repeated id. The texts must still arrive, and the repeat must not be told a second time
  // because the odd part is found late.
  AddResource("French", texts + "<!-- the end -->\n</Texts>");
  Localization::GetLanguage();  // the first call loads the device's language
  for (const char* language : {"English", "French"}) {
    // The logger's lines add up, and loading the device's language has already told the repeat
    // once. Counting them first lets the check below look at the lines of this load alone.
    const std::size_t before = Messages("Errors").size();
    ASSERT_TRUE(Localization::LoadLanguage(language));
    EXPECT_EQ(Localization::GetLocalizedText("a"), "first") << language;
    EXPECT_EQ(Localization::GetLocalizedText("b"), "Bonjour\u00A0!") << language;
    const std::vector<std::string> told = Messages("Errors");
    // Copies the lines added since the count was taken. The cast gives the iterator the signed
    // offset type it works with.
    EXPECT_THAT(std::vector<std::string>(told.begin() + static_cast<std::ptrdiff_t>(before), told.end()),
                ElementsAre("You have entered the same entry twice: a"))
        << language;
  }
}

// The texts a language file of each shape hands the table: the first two attribute values of every Text
// element that has two, decoded, in document order; a file that does not parse hands none.
struct EventTexts final : RQTools::XmlEventHandler {
  void OnStartElement(std::string_view name, RQTools::XmlAttributes attributes) override {
    // Takes the values by position and ignores the attribute names, so key="a" text="b" gives the
    // same pair as id="a" value="b".
    if (name == "Text" && attributes.size() >= 2) texts.emplace_back(attributes[0].Value, attributes[1].Value);
  }
  std::vector<std::pair<std::string, std::string>> texts;
};

// The expected texts are written out here, not computed, so these cases pin down what the event
// reader itself must give.
struct FileCase {
  const char* name;
  const char* xml;
  // Whether the whole file parses. It says nothing of the number of texts: "NoText" parses and
  // gives none.
  bool parses;
  std::vector<std::pair<std::string, std::string>> texts;
};

class LanguageFileTest : public ::testing::TestWithParam<FileCase> {};

// The cases bear the names and files of LanguageFileShapeTest, so the two lists are best changed
// together. A shape declined there can still give texts here: "Comment" is declined by
// LanguageFileReader, while the event reader gets {"a", "b"} from it.
TEST_P(LanguageFileTest, HandsTheTableTheTextsOfItsTextElements) {
  EventTexts events;
  EXPECT_EQ(static_cast<bool>(RQTools::XmlEventReader::Read(GetParam().xml, events)), GetParam().parses);
  // Also checked when the parse fails. "OtherEndName" holds a complete Text element before its
  // wrong end tag and must give no text, so no element may reach the handler before the file is
  // known to parse. Among the values, "c\td\ne\r\nf\rg" becomes "c d e f g": a tab or line end
  // turns into a space, and \r\n into a single one.
  EXPECT_EQ(events.texts, GetParam().texts);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Shapes, LanguageFileTest, ::testing::Values(
    FileCase{"Usual", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Texts>\n  <Text id=\"a\" value=\"Hello\"/>\n" "  <Text id=\"b\" value=\"Bonjour !\"/>\n</Texts>\n", true, {{"a", "Hello"}, {"b", "Bonjour !"}}},
    FileCase{"NoDeclaration", "<Texts><Text id=\"a\" value=\"x\"/></Texts>", true, {{"a", "x"}}},
    FileCase{"ByteOrderMarkAndVersionOnly", "\xEF\xBB\xBF<?xml version='1.0'?><T><Text id='a' value='b'/></T>", true, {{"a", "b"}}},
    FileCase{"UpperCaseEncodingAndStandalone", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><T><Text id=\"a\" value=\"b\"/></T>", true, {{"a", "b"}}},
    FileCase{"SingleQuotesAroundDoubleOnes", "<T><Text id='a' value='say \"hi\"'/></T>", true, {{"a", "say \"hi\""}}},
    FileCase{"Entities", "<T><Text id=\"a&amp;b\" value=\"&lt;x&gt; &#233; &#x263A; &quot;q&apos;\"/></T>", true, {{"a&b", "<x> \xC3\xA9 \xE2\x98\xBA \"q'"}}},
    FileCase{"TabsAndLineEndsInValues", "<T><Text id=\"a\tb\" value=\"c\td\ne\r\nf\rg\"/></T>", true, {{"a b", "c d e f g"}}},
    FileCase{"SpacesBetweenAttributes", "<T>\r\n<Text\n id=\"a\"\t\tvalue=\"b\"  />\n</T  >  \n", true, {{"a", "b"}}},
    FileCase{"OtherAttributeNames", "<T><Text key=\"a\" text=\"b\"/></T>", true, {{"a", "b"}}},
    FileCase{"EmptyValuesAndRoot", "<T><Text id=\"\" value=\"\"/></T>", true, {{"", ""}}},
    FileCase{"NoText", "<Texts></Texts>", true, {}},
    FileCase{"UnknownReference", "<T><Text id=\"a\" value=\"&nbsp; &\"/></T>", true, {{"a", "&nbsp; &"}}},
    FileCase{"ControlByteKept", "<T><Text id=\"a\" value=\"x\x01y\"/></T>", true, {{"a", "x\x01y"}}},
    FileCase{"Comment", "<T><!-- c --><Text id=\"a\" value=\"b\"/></T>", true, {{"a", "b"}}},
    FileCase{"ProcessingInstruction", "<T><?pi x?><Text id=\"a\" value=\"b\"/></T>", true, {{"a", "b"}}},
    FileCase{"CharacterData", "<T>x<Text id=\"a\" value=\"b\"/></T>", true, {{"a", "b"}}},
    FileCase{"CData", "<T><![CDATA[x]]></T>", true, {}},
    FileCase{"DocumentType", "<!DOCTYPE T><T><Text id=\"a\" value=\"b\"/></T>", true, {{"a", "b"}}},
    FileCase{"OtherEncoding", "<?xml version=\"1.0\" encoding=\"latin-1\"?><T/>", true, {}},
    FileCase{"NestedText", "<T><G><Text id=\"a\" value=\"b\"/></G></T>", true, {{"a", "b"}}},
    FileCase{"OtherElement", "<T><Other id=\"a\" value=\"b\"/></T>", true, {}},
    FileCase{"NameStartingWithText", "<T><Textual id=\"a\" value=\"b\"/></T>", true, {}},
    FileCase{"TextWithContent", "<T><Text id=\"a\" value=\"b\">x</Text></T>", true, {{"a", "b"}}},
    FileCase{"NoAttribute", "<T><Text /></T>", true, {}},
    FileCase{"OneAttribute", "<T><Text id=\"a\"/></T>", true, {}},
    FileCase{"ThreeAttributes", "<T><Text id=\"a\" value=\"b\" extra=\"c\"/></T>", true, {{"a", "b"}}},
    FileCase{"TwiceTheSameName", "<T><Text id=\"a\" id=\"b\"/></T>", true, {{"a", "b"}}},
    FileCase{"SpaceAroundEquals", "<T><Text id = \"a\" value=\"b\"/></T>", true, {{"a", "b"}}},
    FileCase{"LessThanInValue", "<T><Text id=\"a\" value=\"x<y\"/></T>", true, {{"a", "x<y"}}},
    FileCase{"UnclosedValue", "<T><Text id=\"a\" value=\"b/></T>", false, {}},
    FileCase{"RootAttributes", "<T lang=\"fr\"><Text id=\"a\" value=\"b\"/></T>", true, {{"a", "b"}}},
    FileCase{"EmptyRootElement", "<T/>", true, {}},
    FileCase{"RootNamedText", "<Text id=\"a\" value=\"b\"/>", true, {{"a", "b"}}},
    FileCase{"OtherEndName", "<T><Text id=\"a\" value=\"b\"/></U>", false, {}},
    FileCase{"NoEnd", "<T><Text id=\"a\" value=\"b\"/>", false, {}},
    FileCase{"BytesAfterTheRoot", "<T></T>x", true, {}},
    FileCase{"Empty", "", false, {}}),
    [](const ::testing::TestParamInfo<FileCase>& c) { return std::string(c.param.name); });
// clang-format on

// --- Lookups -------------------------------------------------------------------------------------------

class LookupTest : public LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    // An ordinary entry, a known id with an empty text, and an id equal to the name of an ETextId
    // member.
    AddLanguage("English", {{"menu_play", "Play"}, {"empty_id", ""}, {"Quit", "Leave"}});
  }

  struct Answer {
    bool found;
    std::string text;
    // Lets one EXPECT_EQ compare the result and the text together.
    friend bool operator==(const Answer&, const Answer&) = default;
  };
  static Answer Lookup(std::string_view id) {
    // The starting text shows whether the lookup writes to its output. An unknown id under
    // KeepEmpty must give "", not "unchanged", so the output is overwritten even when the result
    // is false.
    Answer answer{false, "unchanged"};
    answer.found = Localization::GetLocalizedText(id, answer.text);
    return answer;
  }
};

// The policy changes the text, never the result: "empty_id" is found under all three, while
// "menu_title" is not. KeepEmpty, the setting at the start, gives "" for both. DisplayKey gives
// the id, and DefaultString words the two cases differently, so a tester can tell an unknown id
// from an untranslated one.
TEST_F(LookupTest, TheMissingTextPoliciesApplyToUnknownIdsAndEmptyTexts) {
  EXPECT_EQ(Localization::MissingCase(), EMissing::KeepEmpty);
  EXPECT_EQ(Lookup("menu_play"), (Answer{true, "Play"}));
  EXPECT_EQ(Lookup("menu_title"), (Answer{false, ""}));
  EXPECT_EQ(Lookup("empty_id"), (Answer{true, ""}));

  Localization::SetMissingCase(EMissing::DisplayKey);
  EXPECT_EQ(Lookup("menu_play"), (Answer{true, "Play"}));
  EXPECT_EQ(Lookup("menu_title"), (Answer{false, "menu_title"}));
  EXPECT_EQ(Lookup("empty_id"), (Answer{true, "empty_id"}));

  Localization::SetMissingCase(EMissing::DefaultString);
  EXPECT_EQ(Lookup("menu_title"), (Answer{false, "Missing TextId (menu_title)"}));
  EXPECT_EQ(Lookup("empty_id"), (Answer{true, "Missing Translation (empty_id)"}));
  // The id goes into the message as it is. "{0}" must not be taken for a placeholder when the text
  // is put together.
  EXPECT_EQ(Localization::GetLocalizedText("{0}"), "Missing TextId ({0})");
  EXPECT_THAT(Messages("Error"), IsEmpty());  // lookups do not log
}

TEST_F(LookupTest, TheObjectFormChecksWithLoggingAndAppliesNoPolicy) {
  // With this policy set, a form that applied it would answer "Missing TextId (unknown)". The
  // empty answers below show that it does not.
  Localization::SetMissingCase(EMissing::DefaultString);
  EXPECT_EQ(Localization::GetLocalizedText(Value("menu_play")), "Play");
  EXPECT_EQ(Localization::GetLocalizedText(Value("unknown")), "");
  EXPECT_EQ(Localization::GetLocalizedText(Value("empty_id")), "");
  // An enum value is looked up by its member's name, not its number: Quit finds the entry "Quit".
  EXPECT_EQ(Localization::GetLocalizedText(ETextId::Quit), "Leave");
  EXPECT_EQ(Localization::GetLocalizedText(ETextId::Play), "");
  // The two unknown ids are logged. "empty_id" is not, since an id with an empty text is known.
  EXPECT_THAT(Messages("Error"), ElementsAre("Unknown text ID : unknown", "Unknown text ID : Play"));
}

TEST_F(LookupTest, ContainsLogsUnknownIdsOnlyWhenAskedAndAllowed) {
  EXPECT_TRUE(Localization::Contains("menu_play"));
  EXPECT_FALSE(Localization::Contains("nope"));
  EXPECT_FALSE(Localization::Contains("quiet", false));
  // Silences the check although the call below leaves its second argument at the default. A line
  // is written when both the argument and this setting allow it; the result of Contains is the
  // same either way.
  Localization::SetLogCheckValidity(false);
  EXPECT_FALSE(Localization::Contains("silenced"));
  EXPECT_THAT(Messages("Error"), ElementsAre("Unknown text ID : nope"));
}

TEST_F(LookupTest, SettingsStartAsDocumentedAndAreKept) {
  EXPECT_FALSE(Localization::CleanMultiWhiteSpace());
  EXPECT_TRUE(Localization::LogCheckValidity());
  EXPECT_FALSE(Localization::GenerateCustomCharset());
  Localization::SetGenerateCustomCharset(true);
  EXPECT_TRUE(Localization::GenerateCustomCharset());
}

// A handler of the event reads the new table.
TEST_F(LookupTest, OnLoadLanguageHandlersSeeTheNewTable) {
  AddLanguage("French", {{"menu_play", "Jouer"}});
  // Loaded before the subscription, so the handler's first run is for French.
  Localization::LoadLanguage("English");
  std::string seen;
  // The handler looks up a text while the event is being raised, so the table has to be replaced
  // before the raise. It writes to a local variable, so no load may follow the end of this test.
  Localization::OnLoadLanguage().Subscribe([&] { seen = Localization::GetLocalizedText("menu_play"); });
  Localization::LoadLanguage("French");
  EXPECT_EQ(seen, "Jouer");
}

// --- Character set -------------------------------------------------------------------------------------

TEST_F(LocalizationTest, CharsetLinesGroupRunsOfConsecutiveCodes) {
  // 65, 66 and 67 follow one another and become "65-67". 97 stands alone and is written without a
  // dash.
  const char16_t chars[] = {65, 66, 67, 97};
  EXPECT_THAT(Localization::CreateCharsFromCharset(chars), ElementsAre("chars=65-67", "chars=97"));
  // A run of two is already written as a range. 0xFFFF is the largest char16_t: a next code kept
  // in 16 bits would wrap to 0 there, so the end of the list is worth testing with it.
  const char16_t pair[] = {48, 49, 1600, 0xFFFF};
  EXPECT_THAT(Localization::CreateCharsFromCharset(pair),
              ElementsAre("chars=48-49", "chars=1600", "chars=65535"));
  EXPECT_THAT(Localization::CreateCharsFromCharset({}), IsEmpty());
}

// Every language with a resource is loaded in turn; the last one in the enumeration's order stays.
TEST_F(LocalizationTest, UpdateCharsetGathersEveryLanguageAndLeavesTheLastLoaded) {
  // Each of the three languages brings one character above U+00FF: U+20AC, U+0153 and U+0628. The
  // other characters of the texts ("5", "u", "f") lie in the range that is present anyway.
  AddLanguage("English", {{"a", "\u20ac5"}});
  AddLanguage("French", {{"a", "\u0153uf"}});
  AddLanguage("Arabic", {{"a", "\u0628"}});
  Localization::LoadLanguage("English");
  LoadCounter counter;
  Localization::UpdateCharset();
  // One raise for each language that has a resource. The other members are skipped and not loaded
  // through the English fallback, which would show here as further names.
  EXPECT_THAT(counter.seen, ElementsAre("Arabic", "English", "French"));
  EXPECT_EQ(Localization::GetLanguage(), "French");
  const auto& chars = Localization::Chartable();
  EXPECT_EQ(chars.count(u'\0'), 0u);
  for (const char16_t c : {u'\u0001', u'A', u'\u00FF', u'\u20AC', u'\u0153', u'\u0628'})
    EXPECT_EQ(chars.count(c), 1u) << static_cast<int>(c);
  // The codes U+0001 to U+00FF make 255, and the three characters of the languages come on top.
  // NUL is left out, hence 255 and not 256.
  EXPECT_EQ(chars.size(), 255u + 3u);
}

TEST_F(LocalizationTest, PushToCharsetWorksInTheEditorOnly) {
  AddLanguage("English", {});
  const std::string texts[] = {"\u20ac"};
  // The NUL is there to be dropped: it must not appear in the set checked at the end.
  const char16_t chars[] = {u'\u0153', u'\0'};
  Localization::PushToCharset(texts);
  Localization::PushToCharset(chars);
  // Outside the editor both forms, strings and single characters, leave the set empty. The same
  // two calls are repeated below with the editor on, so nothing but that switch makes the
  // difference.
  EXPECT_TRUE(Localization::Chartable().empty());
  Headless::SetEditor(true);
  Localization::PushToCharset(texts);
  Localization::PushToCharset(chars);
  // U+0153 comes first although it was pushed last, so the set is kept in code order. It holds the
  // pushed characters alone, without the codes up to U+00FF that UpdateCharset adds.
  EXPECT_THAT(Localization::Chartable(), ElementsAre(u'\u0153', u'\u20AC'));
}

}  // namespace
}  // namespace LocalizationTests
