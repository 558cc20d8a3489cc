// The resource copier on a temporary folder: a descriptor's files written under the output folder,
// kept or replaced, missing ones reported, lines that would leave the folder or hold a NUL byte refused;
// its path helpers.

#include "toolkit/data/assets/ResourcesCopier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/files/Files.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "tests/support/FreshProcessTest.h"

namespace {

using Platform::Resources;
using Platform::TextAsset;
using Platform::Files::FileExists;
using RQTest::Messages;
using RQTools::ResourcesCopier;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ResourcesCopierTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    m_Root = Platform::Application::TemporaryCachePath();
    m_Out = m_Root + "/out/";
    ResourcesCopier::SetResourcesBaseDirectory("Res");
    // The folder is handed over without its closing slash, while m_Out carries one: the copier
    // adds the slash itself, so the tests can append a file's relative path straight to m_Out.
    ResourcesCopier::SetOutputBaseDirectory(m_Root + "/out");
  }

  // The path is given without an extension, because the copier strips the extension of a listed
  // name before it looks the resource up: "Res/a" serves the line "a.txt".
  static void Add(const std::string& path, const std::string& text) {
    Resources::Register(path, std::make_shared<TextAsset>(text));
  }
  // Reads raw bytes, so carriage returns and padding in a written file are compared exactly as
  // they lie on disk.
  static std::string Read(const std::string& path) {
    const std::vector<std::uint8_t> bytes = Platform::Files::ReadAllBytes(path);
    return {bytes.begin(), bytes.end()};
  }

  std::string m_Root;
  std::string m_Out;
};

TEST_F(ResourcesCopierTest, TheListedFilesAndTheDescriptorAreWrittenUnderTheOutputFolder) {
  // The descriptor mixes a CRLF ending, padding around a name and a last line without a line feed.
  // After trimming, the names are "a.txt", "sub/deep/b.json" and "c", and the last one has no
  // extension to strip.
  Add("Res/Files", "a.txt\r\n  sub/deep/b.json  \nc");
  Add("Res/a", "alpha");
  Add("Res/sub/deep/b", "{\"b\": 1}");
  Add("Res/c", "");
  EXPECT_TRUE(ResourcesCopier::CopyFiles("Files.txt", false));
  EXPECT_EQ(Read(m_Out + "a.txt"), "alpha");
  EXPECT_EQ(Read(m_Out + "sub/deep/b.json"), "{\"b\": 1}");
  EXPECT_EQ(Read(m_Out + "c"), "");
  // The descriptor is copied with its raw text; the trimming affects the names looked up, not the
  // bytes written.
  EXPECT_EQ(Read(m_Out + "Files.txt"), "a.txt\r\n  sub/deep/b.json  \nc");
  EXPECT_THAT(Messages("Error"), IsEmpty());
}

TEST_F(ResourcesCopierTest, AnExistingFileIsKeptUnlessOverwriteIsSet) {
  Add("Res/a", "new");
  Platform::Files::WriteAllText(m_Out + "a.txt", "old");
  ResourcesCopier::CopyFile("a.txt", false);
  EXPECT_EQ(Read(m_Out + "a.txt"), "old");
  ResourcesCopier::CopyFile("a.txt", true);
  EXPECT_EQ(Read(m_Out + "a.txt"), "new");
}

TEST_F(ResourcesCopierTest, MissingDescriptorsAndResourcesAreReportedAndSkipped) {
  EXPECT_FALSE(ResourcesCopier::CopyFiles("Missing.txt", true));
  // Both calls report the same missing descriptor, which is why its message is expected twice
  // below.
  EXPECT_FALSE(ResourcesCopier::LoadDescriptor("Missing.txt"));
  Add("Res/Some", "here.txt\ngone.txt\n");
  Add("Res/here", "h");
  // A missing resource does not turn the result false; a missing descriptor does, as in the first
  // check of this test.
  EXPECT_TRUE(ResourcesCopier::CopyFiles("Some.txt", true));
  EXPECT_TRUE(FileExists(m_Out + "here.txt"));
  EXPECT_FALSE(FileExists(m_Out + "gone.txt"));
  // The trailing line feed leaves an empty last line, which names no resource either.
  EXPECT_THAT(Messages("Error"), ElementsAre("ResourcesCopier.LoadDescriptor() - Res/Missing.txt is invalid",
                                             "ResourcesCopier.LoadDescriptor() - Res/Missing.txt is invalid",
                                             "Res/gone is invalid", "Res/ is invalid"));
  EXPECT_FALSE(FileExists(m_Out + "Missing.txt"));
}

TEST_F(ResourcesCopierTest, TheDescriptorsLinesAreTrimmedAndEmptyOnesStay) {
  // Two adjacent line feeds give the empty middle entry, and the trailing carriage return is
  // trimmed off "b.txt" along with the leading tab.
  Add("Res/List", " a.txt \n\n\tb.txt\r");
  const auto lines = ResourcesCopier::LoadDescriptor("List.desc");
  // Stops the test here on an empty optional, since reading through it on the next line would be
  // undefined.
  ASSERT_TRUE(lines);
  EXPECT_THAT(*lines, ElementsAre("a.txt", "", "b.txt"));
}

TEST_F(ResourcesCopierTest, NoLineWritesOutsideTheOutputFolder) {
  const std::string outside = m_Root + "/escaped.txt";
  // A resource exists for each line, so only the line itself can stop the write.
  Add("Res/" + ResourcesCopier::RemoveExtension(outside), "absolute");  // "Res/" + "/tmp/..." is a valid path
  Add("Res/escape", "up");
  Add("Res/sub/escape", "up");
  // Four ways out: an absolute path, a leading "..", a climb hidden behind a sub-folder
  // ("sub/../../" goes down one level and up two), and a backslash in place of the slash.
  Add("Res/Evil", outside + "\n../escaped.txt\nsub/../../escaped.txt\n..\\escaped.txt");
  EXPECT_TRUE(ResourcesCopier::CopyFiles("Evil.txt", true));
  EXPECT_FALSE(FileExists(outside));
  EXPECT_FALSE(FileExists(m_Root + "/out/../escaped.txt"));
  // On a POSIX file system a backslash is an ordinary character, so an accepted line could also
  // show up as a file literally named "..\escaped.txt" inside the output folder.
  EXPECT_FALSE(FileExists(m_Out + "..\\escaped.txt"));
  EXPECT_THAT(Messages("Error"),
              ElementsAre("Res/" + ResourcesCopier::RemoveExtension(outside) + " is invalid",
                          "Res/../escaped is invalid", "Res/sub/../../escaped is invalid",
                          "Res/..\\escaped is invalid"));
  // Refused lines do not stop the run: the descriptor itself is still written.
  EXPECT_TRUE(FileExists(m_Out + "Evil.txt"));
}

TEST_F(ResourcesCopierTest, ALineWithANulByteIsRefusedAndTheLinesAfterItAreCopied) {
  using namespace std::string_literals;
  // A resource exists at the cut path, so only the line itself can stop the copy.
  Add("Res/bad\0name"s, "nul");
  Add("Res/before", "b");
  Add("Res/after", "a");
  // The s suffix builds a std::string of the literal's full length; taken as a plain C string, the
  // descriptor would end at the NUL and "after.txt" would never be seen.
  Add("Res/List", "before.txt\nbad\0name.txt\nafter.txt"s);
  EXPECT_TRUE(ResourcesCopier::CopyFiles("List.txt", true));
  EXPECT_EQ(Read(m_Out + "before.txt"), "b");
  EXPECT_EQ(Read(m_Out + "after.txt"), "a");
  // "bad" is the name a C file call would be left with, as it stops reading at the NUL.
  EXPECT_FALSE(FileExists(m_Out + "bad"));
  EXPECT_THAT(Messages("Error"), ElementsAre("Res/bad\0name is invalid"s));
  EXPECT_TRUE(FileExists(m_Out + "List.txt"));
}

TEST_F(ResourcesCopierTest, PathHelpers) {
  EXPECT_EQ(ResourcesCopier::RemoveExtension("a/b.txt"), "a/b");
  // The last dot sits in the folder part, before the slash, so it starts no extension and the path
  // stays whole.
  EXPECT_EQ(ResourcesCopier::RemoveExtension("a.b/c"), "a.b/c");
  EXPECT_EQ(ResourcesCopier::RemoveExtension("a.b/c.d.e"), "a.b/c.d");
  EXPECT_EQ(ResourcesCopier::RemoveExtension("plain"), "plain");
  EXPECT_EQ(ResourcesCopier::RemoveExtension(""), "");

  ResourcesCopier::SetOutputBaseDirectory("out\\data");
  EXPECT_EQ(ResourcesCopier::OutputBaseDirectory(), "out/data/");
  ResourcesCopier::SetOutputBaseDirectory("");
  // An empty folder set explicitly becomes "/", unlike the untouched start state checked at the
  // end of this test, which stays empty.
  EXPECT_EQ(ResourcesCopier::OutputBaseDirectory(), "/");
  ResourcesCopier::SetResourcesBaseDirectory("Res/");
  // A slash that is already there is not doubled.
  EXPECT_EQ(ResourcesCopier::ResourcesBaseDirectory(), "Res/");
  std::string text = "a\\b\\";
  ResourcesCopier::EnsureBaseDirectory(text);
  EXPECT_EQ(text, "a/b/");
  // Both folders start empty, as at start-up.
  ResourcesCopier::ResetState();
  EXPECT_EQ(ResourcesCopier::ResourcesBaseDirectory(), "");
  EXPECT_EQ(ResourcesCopier::OutputBaseDirectory(), "");
}

}  // namespace
