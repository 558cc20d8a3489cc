// Folder listings: every entry in one pass, sorted by name, each with what it is without following a
// link; a missing folder.

#include "platform/files/Files.h"

#include <gmock/gmock.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

namespace Files = Platform::Files;
using EType = Files::FolderEntry::EType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test in a folder of its own, removed afterwards.
class FilesTest : public ::testing::Test {
 protected:
  // Gives the test a fresh, empty folder; an ASSERT that fails here also keeps the test body from
  // running.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "rq_files_XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, and afterwards pattern
    // holds the real path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_Root = pattern;
    m_Folder = m_Root + "/listing";
    Files::CreateDirectories(m_Folder);
  }
  void TearDown() override {
    // With an error_code, remove_all reports a failure there instead of throwing out of TearDown.
    std::error_code error;
    std::filesystem::remove_all(m_Root, error);
  }

  // Reduces each entry to name and type in the order ListEntries gave them. Nothing is sorted
  // here, so ElementsAre tests the order of the listing itself.
  std::vector<std::pair<std::string, EType>> Listed() const {
    std::vector<std::pair<std::string, EType>> listed;
    for (const Files::FolderEntry& entry : Files::ListEntries(m_Folder))
      listed.emplace_back(entry.Name, entry.Type);
    return listed;
  }

  // The whole temporary tree, which TearDown removes; m_Folder lies inside it.
  std::string m_Root;
  std::string m_Folder;
};

TEST_F(FilesTest, AListingGivesEveryEntrySortedWithItsTypeAndFollowsNoLink) {
  Files::WriteAllText(m_Folder + "/b.txt", "b");
  // Counts as a second file beside b.txt only on a file system that tells capitals from small
  // letters.
  Files::WriteAllText(m_Folder + "/B.txt", "B");
  Files::WriteAllText(m_Folder + "/.hidden", "h");
  // No other line creates Sub, so this write has to make the missing folder as well.
  Files::WriteAllText(m_Folder + "/Sub/inner.txt", "i");
  // A relative target is resolved from the folder that holds the link, so this points at the b.txt
  // beside it.
  std::filesystem::create_symlink("b.txt", m_Folder + "/a-link");
  std::filesystem::create_directory_symlink("Sub", m_Folder + "/c-folder-link");
  // create_symlink does not need its target to exist. A listing that followed links would find
  // nothing to classify here.
  std::filesystem::create_symlink("nowhere", m_Folder + "/d-broken");
  // Byte order: capitals and "." before small letters; the sub-folder's own files are not listed.
  EXPECT_THAT(Listed(), ElementsAre(std::pair{std::string(".hidden"), EType::File},
                                    std::pair{std::string("B.txt"), EType::File},
                                    std::pair{std::string("Sub"), EType::Folder},
                                    std::pair{std::string("a-link"), EType::Link},
                                    std::pair{std::string("b.txt"), EType::File},
                                    std::pair{std::string("c-folder-link"), EType::Link},
                                    std::pair{std::string("d-broken"), EType::Link}));
}

TEST_F(FilesTest, AnEmptyFolderListsNothingAndAMissingOneRaises) {
  EXPECT_THAT(Files::ListEntries(m_Folder), IsEmpty());
  EXPECT_THROW(Files::ListEntries(m_Folder + "/missing"), Files::DirectoryNotFoundError);
  Files::WriteAllText(m_Folder + "/file", "not a folder");
  // A path that exists but is a file raises the same error as a missing one, so callers handle
  // both alike.
  EXPECT_THROW(Files::ListEntries(m_Folder + "/file"), Files::DirectoryNotFoundError);
}

}  // namespace
