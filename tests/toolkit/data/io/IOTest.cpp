/*
 * Exercises the file helpers of IO against a real folder: loading, saving, listing, copying,
 * renaming and deleting, and then the same calls on platforms where file access is guarded. Files
 * are planted and checked through the lower Files layer, so the checks do not depend on the helper
 * under test. Results come back through optional or string parameters, and several tests fill
 * these with stale values first to show that a call clears them. The guard test switches the
 * platform, runs the helpers and then looks at the disk to see what changed.
 */
#include "toolkit/data/io/IO.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/files/Files.h"
#include "tests/support/FreshProcessTest.h"
#include "tests/toolkit/data/DataTestSupport.h"

namespace {

using Platform::ERuntimePlatform;
using RQTest::Hex;
using RQTools::ESeekOrigin;
using RQTools::IO;
using ::testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;
namespace Files = Platform::Files;

// Each test works in the fresh persistent data folder of the headless backend.
class IOTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    m_Root = IO::DataPath();
  }

  std::string At(const std::string& relative) const { return m_Root + "/" + relative; }
  // Goes through Files rather than IO, so it still writes when the platform guard makes the IO
  // calls do nothing.
  void Put(const std::string& relative, const std::string& text) const {
    Files::WriteAllText(At(relative), text);
  }
  std::string Text(const std::string& relative) const {
    const Bytes bytes = Files::ReadAllBytes(At(relative));
    return std::string(bytes.begin(), bytes.end());
  }

  // The data folder of the current test. The guard test reads it again after each platform reset,
  // because At, Put and Text build on it.
  std::string m_Root;
};

TEST_F(IOTest, DataPathIsThePersistentDataFolder) {
  EXPECT_EQ(IO::DataPath(), Platform::Application::PersistentDataPath());
  EXPECT_TRUE(Files::DirectoryExists(IO::DataPath()));
}

TEST_F(IOTest, CreateDirectoryMakesTheFolderThatHoldsThePath) {
  IO::CreateDirectory(At("a/b/c.txt"));
  EXPECT_TRUE(Files::DirectoryExists(At("a/b")));
  EXPECT_FALSE(Files::Exists(At("a/b/c.txt")));

  // The last part of the path is dropped even when it has no extension: "x/y" makes "x" and not
  // "y".
  IO::CreateDirectory(At("x/y"));
  EXPECT_TRUE(Files::DirectoryExists(At("x")));
  EXPECT_FALSE(Files::Exists(At("x/y")));
}

TEST_F(IOTest, BytesAndAsciiTextRoundTrip) {
  IO::SaveFile(At("saves"), "slot.bin", Bytes{0, 1, 0xFF});
  std::optional<Bytes> bytes;
  IO::LoadFile(At("saves/slot.bin"), bytes);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(Hex(*bytes), "00 01 FF");

  // Outside ASCII: a question mark written in place of é, and read in place of each high byte.
  IO::SaveFile(At("saves"), "note.txt", std::string_view("caf\u00e9"));
  // The é takes two bytes in the UTF-8 source text but counts as one character here, so a single
  // 3F is written.
  EXPECT_EQ(Hex(Files::ReadAllBytes(At("saves/note.txt"))), "63 61 66 3F");
  Files::WriteAllText(At("saves/raw.txt"), "h\u00e9");
  std::string text;
  IO::LoadFile(At("saves/raw.txt"), text);
  // Reading works byte by byte instead: the é in the file is the two bytes C3 A9, and each turns
  // into a question mark.
  EXPECT_EQ(text, "h??");
}

TEST_F(IOTest, WritesWithASeekOriginAreUtf8AndAlwaysHoldExactlyTheNewContent) {
  // The origin makes no difference to the result: the longer old text is gone after each write,
  // with no tail left behind the three new bytes.
  for (const ESeekOrigin origin : RQTools::EnumMembers<ESeekOrigin>()) {
    SCOPED_TRACE(RQTools::EnumName(origin));
    Put("seek.txt", "a much longer old content");
    IO::SaveFile(m_Root, "seek.txt", std::string_view("\u00e9!"), origin);
    EXPECT_EQ(Hex(Files::ReadAllBytes(At("seek.txt"))), "C3 A9 21");
  }
}

TEST_F(IOTest, MissingFilesAndFoldersRaiseThePlatformErrors) {
  std::optional<Bytes> bytes;
  EXPECT_THROW(IO::LoadFile(At("none.bin"), bytes), Files::FileNotFoundError);
  std::optional<std::vector<Bytes>> contents;
  EXPECT_THROW(IO::LoadAllFiles(At("no-folder"), "*", contents), Files::DirectoryNotFoundError);
  // Deleting a missing file is silent and renaming one gives false, while loading one raises.
  EXPECT_NO_THROW(IO::DeleteFile(At("none.bin")));
  EXPECT_FALSE(IO::RenameFile(At("none.bin"), At("other.bin")));
  EXPECT_FALSE(Files::Exists(At("other.bin")));
}

TEST_F(IOTest, RenameReplacesTheDestinationAndKeepsAFileRenamedOntoItself) {
  Put("from.txt", "new");
  Put("to.txt", "old and longer");
  EXPECT_TRUE(IO::RenameFile(At("from.txt"), At("to.txt")));
  EXPECT_EQ(Text("to.txt"), "new");
  EXPECT_FALSE(Files::Exists(At("from.txt")));

  // "./to.txt" spells the same file differently. A rename that first deleted its destination would
  // lose the file here.
  EXPECT_TRUE(IO::RenameFile(At("to.txt"), At("./to.txt")));
  EXPECT_EQ(Text("to.txt"), "new");
}

TEST_F(IOTest, ListingsFollowThePatternInNameOrder) {
  Put("docs/b.txt", "bee");
  Put("docs/a.txt", "ay");
  Put("docs/c.log", "sea");
  Put("docs/sub/d.txt", "deep");

  std::optional<std::vector<std::string>> content;
  std::optional<std::vector<std::string>> paths;
  IO::LoadAllFiles(At("docs"), "*.txt", content, paths);
  ASSERT_TRUE(content && paths);
  // The files were created b before a, so the order comes from sorting. The listing does not
  // descend, so "docs/sub/d.txt" is absent although its name matches.
  EXPECT_THAT(*paths, ElementsAre(At("docs/a.txt"), At("docs/b.txt")));
  EXPECT_THAT(*content, ElementsAre("ay", "bee"));

  IO::LoadAllFiles(At("docs"), "*.none", content, paths);
  // With no match the contents become empty optionals, while the path list is present and has no
  // elements; callers have to tell the two apart.
  EXPECT_FALSE(content.has_value());
  ASSERT_TRUE(paths.has_value());
  EXPECT_TRUE(paths->empty());

  std::optional<std::vector<Bytes>> bytes;
  // One character, a dot, then anything: a.txt, b.txt and c.log match, which makes three.
  IO::LoadAllFiles(At("docs"), "?.*", bytes);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->size(), 3u);
  IO::LoadAllFiles(At("docs"), "*.none", bytes);
  EXPECT_FALSE(bytes.has_value());

  IO::GetFilePathes(At("docs"), "c*", paths);
  ASSERT_TRUE(paths.has_value());
  EXPECT_THAT(*paths, ElementsAre(At("docs/c.log")));
}

TEST_F(IOTest, ListingAMissingFolderCreatesItAndGivesNothing) {
  // Both outputs start with stale data, so an empty optional afterwards shows that the call reset
  // them.
  std::optional<std::vector<std::string>> content{std::vector<std::string>{"stale"}};
  std::optional<std::vector<std::string>> paths{std::vector<std::string>{"stale"}};
  IO::LoadAllFiles(At("fresh"), "*", content, paths);
  EXPECT_FALSE(content.has_value());
  EXPECT_FALSE(paths.has_value());
  EXPECT_TRUE(Files::DirectoryExists(At("fresh")));

  IO::GetFilePathes(At("fresh2"), "*", paths);
  EXPECT_FALSE(paths.has_value());
  EXPECT_TRUE(Files::DirectoryExists(At("fresh2")));
}

TEST_F(IOTest, PatternsAreFileNameWildcards) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // The table covers a star that matches nothing, repeated stars that need backtracking ("aaaa"
  // against "*a*a*a*a*"), case that has to agree, and a name that contains a star itself.
  const Case cases[] = {
      {"save.bin", "*", true},         {"save.bin", "*.bin", true},  {"save.bin", "*.txt", false},
      {"save.bin", "s?ve.*", true},    {"save.bin", "?.bin", false}, {"a.b.c", "*.c", true},
      {"abc", "a*b*c", true},          {"ab", "a*b*c", false},       {"", "*", true},
      {"Save.bin", "save.bin", false}, {"x*y", "x*y", true},         {"aaaa", "*a*a*a*a*", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.pattern);
    EXPECT_EQ(Files::MatchesPattern(c.name, c.pattern), c.matches);
  }
}

TEST_F(IOTest, CopyDirectoryCopiesFilesAndOptionallyTheSubFolders) {
  Put("src/one.txt", "1");
  Put("src/inner/two.txt", "2");
  Put("dst/one.txt", "old");

  IO::CopyDirectory(At("src"), At("dst"), false);
  EXPECT_EQ(Text("dst/one.txt"), "1");
  EXPECT_FALSE(Files::Exists(At("dst/inner")));

  IO::CopyDirectory(At("src"), At("dst"), true);
  EXPECT_EQ(Text("dst/inner/two.txt"), "2");

  // Into one of its own sub-folders: the copy ends, without copying the destination into itself.
  IO::CopyDirectory(At("src"), At("src/inner/again"), true);
  EXPECT_EQ(Text("src/inner/again/one.txt"), "1");
  EXPECT_EQ(Text("src/inner/again/inner/two.txt"), "2");
  // The copy in "again" holds what "src" had before the call; the destination folder does not
  // appear inside its own copy.
  EXPECT_FALSE(Files::Exists(At("src/inner/again/inner/again")));

  try {
    IO::CopyDirectory(At("nowhere"), At("dst"), true);
    ADD_FAILURE() << "no error";
  } catch (const Files::DirectoryNotFoundError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Source directory does not exist or could not be found: " + At("nowhere"));
  }
}

TEST_F(IOTest, CopyFilePutsTheFileIntoTheFolderUnderItsOwnName) {
  Put("a/report.txt", "content");
  // The second argument is a folder, not a file name, and it is made when missing: "b/c" did not
  // exist before.
  IO::CopyFile(At("a/report.txt"), At("b/c"));
  EXPECT_EQ(Text("b/c/report.txt"), "content");
  try {
    // A missing source file raises the directory error type, so a handler for FileNotFoundError
    // would not catch it.
    IO::CopyFile(At("a/missing.txt"), At("b"));
    ADD_FAILURE() << "no error";
  } catch (const Files::DirectoryNotFoundError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Source file does not exist or could not be found: " + At("a/missing.txt"));
  }
}

TEST_F(IOTest, DisplayWarningRaisesTheWebMessage) {
  try {
    IO::DisplayWarning();
    ADD_FAILURE() << "no error";
  } catch (const Files::IOError& e) {
    EXPECT_STREQ(e.what(), "System.IO is forbidden in webplayer application");
  }
}

// --- The platform guard ----------------------------------------------------------------------------------

TEST_F(IOTest, GuardedPlatformsDoNothingOrGiveTheirFixedAnswer) {
  struct Case {
    ERuntimePlatform platform;
    // True for the web platform, where even the existence check and the copies are guarded; the
    // consoles in the table still answer those.
    bool web;
  };
  const Case cases[] = {{ERuntimePlatform::WebPlayer, true},
                        {ERuntimePlatform::PS4, false},
                        {ERuntimePlatform::XboxOne, false},
                        {ERuntimePlatform::Switch, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Platform::Application::PlatformName(c.platform));
    Files::CreateDirectories(m_Root);
    Put("g/keep.txt", "kept");
    Platform::Headless::SetPlatform(c.platform);

    EXPECT_EQ(IO::FileExists(At("g/keep.txt")), !c.web);
    // Filled beforehand, so the empty result shows that the guarded load clears its output rather
    // than leaving it alone.
    std::optional<Bytes> bytes{Bytes{1}};
    IO::LoadFile(At("g/keep.txt"), bytes);
    EXPECT_FALSE(bytes.has_value());
    std::string text = "stale";
    IO::LoadFile(At("g/keep.txt"), text);
    EXPECT_EQ(text, "");
    std::optional<std::vector<Bytes>> contents{std::vector<Bytes>{}};
    IO::LoadAllFiles(At("g"), "*", contents);
    EXPECT_FALSE(contents.has_value());
    std::optional<std::vector<std::string>> paths;
    IO::GetFilePathes(At("g"), "*", paths);
    // On the consoles the path listing still works, although the contents listing just above gives
    // nothing.
    EXPECT_EQ(paths.has_value(), !c.web);

    // From here on, calls that would each change the folder on an unguarded platform; the checks
    // after them look at what is really on disk.
    IO::CreateDirectory(At("made/file.txt"));
    IO::SaveFile(At("g"), "keep.txt", Bytes{'x'});
    IO::SaveFile(At("g"), "keep.txt", std::string_view("ascii"));
    if (c.web) {
      try {
        IO::SaveFile(At("g"), "keep.txt", std::string_view("utf8"), ESeekOrigin::Begin);
        ADD_FAILURE() << "the web write did not raise";
      } catch (const Files::IOError& e) {
        EXPECT_STREQ(e.what(), "System.IO is forbidden in webplayer application");
      }
    } else {
      IO::SaveFile(At("g"), "keep.txt", std::string_view("utf8"), ESeekOrigin::Begin);
    }
    IO::DeleteFile(At("g/keep.txt"));
    EXPECT_FALSE(IO::RenameFile(At("g/keep.txt"), At("g/moved.txt")));
    IO::CopyFile(At("g/keep.txt"), At("copies"));
    IO::CopyDirectory(At("g"), At("tree"), true);

    // The text has survived two or three saves, a delete and a rename, so none of them reached the
    // file.
    EXPECT_EQ(Text("g/keep.txt"), "kept");
    EXPECT_FALSE(Files::Exists(At("made")));
    EXPECT_FALSE(Files::Exists(At("g/moved.txt")));
    // Copies are guarded on the web only.
    EXPECT_EQ(Files::Exists(At("copies/keep.txt")), !c.web);
    EXPECT_EQ(Files::Exists(At("tree/keep.txt")), !c.web);

    Platform::Headless::Reset();
    // The reset ends this round's platform, so the data folder is asked for again before the next
    // round builds paths on it.
    m_Root = IO::DataPath();
  }
}

}  // namespace
