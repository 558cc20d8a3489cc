// The atlas maker on a temporary data folder: the tree packer's placements, growth, extra atlases,
// padding and frames, the written PNGs and descriptor sources; the platform packer's path with its
// nibbling, failure and JSON frame list; name order and the power-of-two rounding; and a descriptor
// generated earlier, compiled into these tests and found by name.

#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <unistd.h>

#include "platform/headless/Headless.h"
#include "platform/resources/TextAsset.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshProcessTest.h"
#include "tests/support/PngRead.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/graphics/texture/AtlasMaker.h"
#include "toolkit/graphics/texture/SpriteData.h"

namespace {

namespace fs = std::filesystem;
using Platform::Color32;
using Platform::ETextureFormat;
using Platform::Texture2D;
using RQTools::AtlasMaker;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Binary mode keeps line ends as written, which the byte-for-byte comparisons need. A file that
// cannot be opened gives an empty string, so a later find on it returns npos.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  const std::string text = ReadText(path);
  return {text.begin(), text.end()};
}

// Each pixel records where it came from: red holds the mark, green x and blue y. The casts keep
// the low eight bits, so on a texture 4096 wide the green value repeats every 256 columns.
std::shared_ptr<Texture2D> Make(const std::string& name, int w, int h, std::uint8_t mark = 200) {
  auto texture = std::make_shared<Texture2D>(w, h, name);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) texture->SetPixel(x, y, Color32{mark, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 255});
  return texture;
}

// Gives each test its own folders and points AtlasMaker at them. Tests change AtlasMaker's static
// settings freely; TearDown removes the folders but does not put those settings back.
class AtlasMakerTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    // One folder per test; a parameterised test's name ("Test/Case") is made one folder name.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');
    // The outputs go under the application's data folder; the persistent folder (the saves) is
    // another, which they never reach.
    m_Root = fs::temp_directory_path() / ("rq_atlas_" + std::to_string(::getpid()) + "_" + test);
    // The process id keeps test processes that run side by side out of each other's folders, and
    // the test name does the same within one process.
    m_Saves = fs::temp_directory_path() / ("rq_atlas_saves_" + std::to_string(::getpid()) + "_" + test);
    // Leftovers go first, because a process id can be used again. Both folders must then exist:
    // the check that the saves folder is empty needs a folder to look into.
    for (const fs::path& folder : {m_Root, m_Saves}) {
      fs::remove_all(folder);
      fs::create_directories(folder);
    }
    Platform::Headless::SetDataPath(m_Root.string());
    Platform::Headless::SetPersistentDataPath(m_Saves.string());
    // These are names relative to the data folder. The Scripts folder is not created here, so the
    // failing pack test can take its absence as proof that no descriptor was written.
    AtlasMaker::s_TexPathOut = "Atlas";
    AtlasMaker::s_ScriptPathOut = "Scripts";
  }
  void TearDown() override {
    fs::remove_all(m_Root);
    fs::remove_all(m_Saves);
    FreshProcessTest::TearDown();
  }

  // The folder is fixed while the file name varies, since numbered atlases share one folder:
  // FileName/FileName01.png and FileName/FileName02.png. Tests that set s_FileName build their
  // path by hand.
  fs::path Png(const std::string& name = "FileName") const { return m_Root / "Atlas" / "FileName" / (name + ".png"); }
  fs::path Script(const std::string& className) const { return m_Root / "Scripts" / (className + ".cpp"); }

  // Process writes each texture's offset and atlas index back into the entries, so they are kept
  // together with the result.
  struct Run {
    AtlasMaker::TreeResult result;
    std::vector<AtlasMaker::STexture> entries;
  };
  // Calls the tree packer directly with exporting on, so the PNG and the descriptor source are
  // written too. The entries stay in input order, which lets a test match entry k to texture k
  // even where packing follows the names.
  Run Tree(const std::vector<std::shared_ptr<Texture2D>>& textures) {
    Run run;
    // An atlas index of -1 means not placed; it is still there afterwards when a texture could not
    // be inserted.
    for (const auto& t : textures) run.entries.push_back({t, {0, 0}, -1});
    run.result = AtlasMaker::Process(run.entries, true, AtlasMaker::ComputePath());
    return run;
  }

  fs::path m_Root;
  fs::path m_Saves;
};

// Rounds up to a power of two, so 65 gives 128 while 64 stays 64. Zero and negative numbers give
// 1. The largest power an int holds is 1 << 30, so anything above it, INT_MAX included, is held at
// that value.
TEST_F(AtlasMakerTest, SupOrEgalPow2IsDefinedForEveryInt) {
  const std::pair<int, int> cases[] = {{INT_MIN, 1}, {-5, 1}, {0, 1},           {1, 1},          {2, 2},
                                       {3, 4},       {5, 8},  {64, 64},         {65, 128},       {1 << 30, 1 << 30},
                                       {(1 << 30) + 1, 1 << 30}, {INT_MAX, 1 << 30}};
  for (const auto& [n, expected] : cases) EXPECT_EQ(AtlasMaker::SupOrEgalPow2(n), expected) << n;
}

TEST_F(AtlasMakerTest, NamesSortCaseInsensitiveThenOrdinalAndStable) {
  // The marks 1 and 2 end up in the red channel and are what tells the two equal names apart in
  // the finished atlas.
  const auto first = Make("a", 1, 1, 1);
  const auto second = Make("a", 1, 1, 2);
  // Ignoring case puts the three a's before the two b's; within a letter the ordinal order puts
  // the capital first, as 'A' is 65 and 'a' is 97.
  const std::vector<std::shared_ptr<Platform::Resource>> objects{Make("b", 1, 1), first, Make("B", 1, 1), Make("A", 1, 1), second};
  AtlasMaker::s_UsePackTexture = false;
  const auto atlas = AtlasMaker::MakeAtlas(objects);
  ASSERT_TRUE(atlas);
  // Equal names keep their input order: the first "a" takes the place right of "A", the second the
  // place above it.
  EXPECT_EQ(atlas->GetPixel(1, 0).r, 1);
  EXPECT_EQ(atlas->GetPixel(0, 1).r, 2);
  const std::string text = ReadText(Script("FileName"));
  std::vector<std::string> names;
  std::istringstream lines(text);
  // Takes the single character after the first quote of each descriptor line, which is enough
  // because the names here are one letter long.
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("\tdescriptor", 0) == 0) names.push_back(line.substr(line.find('"') + 1, 1));
  EXPECT_THAT(names, ElementsAre("A", "a", "a", "B", "b"));
  // A sorter built without a texture compares as equal to one that has a texture.
  EXPECT_EQ(AtlasMaker::TextureSorter::Compare(AtlasMaker::TextureSorter(first), AtlasMaker::TextureSorter()), 0);
  // The helper returns a strict "comes before" predicate: true for "A" against "a", false for two
  // equal names. A sort needs that false, and a stable one then keeps their input order.
  const auto before = AtlasMaker::TextureSorter::TextureSorterHelper();
  EXPECT_TRUE(before(AtlasMaker::TextureSorter(Make("A", 1, 1)), AtlasMaker::TextureSorter(first)));
  EXPECT_FALSE(before(AtlasMaker::TextureSorter(first), AtlasMaker::TextureSorter(second)));
}

struct TreeTexture {
  std::string name;
  int w, h;
};
// An atlas of -1 stands for a texture that found no place; its x and y are then not checked.
// Otherwise they are the lower left corner in pixels.
struct TreePlaced {
  int atlas;
  float x, y;
};
// One row of the placement table. The atlases are square, so atlasSides holds one number for each
// atlas expected, and insertError says whether the insertion error must be logged.
struct TreeCase {
  const char* name;
  int sizeMax;
  std::vector<TreeTexture> textures;
  std::vector<int> atlasSides;
  std::vector<TreePlaced> placed;  // per input texture
  bool insertError;
};
// A 100 x 60 texture needs side 128, the next power of two above 100. Two 16 x 16 textures start
// at side 16 and double once, so B lands at x = 16. A 64 x 64 texture still does not fit after
// that doubling and is dropped with an error. At the largest side a second atlas is opened
// instead. A first texture above the limit sets its own side, 4096; under a limit of 64, a 256
// atlas holding 4 rows has 252 left, too few for 254, so a second one follows.
const TreeCase c_TreeCases[] = {
    {"One100By60", 2048, {{"T", 100, 60}}, {128}, {{0, 0, 0}}, false},
    {"AAndBGrownOnce", 2048, {{"B", 16, 16}, {"A", 16, 16}}, {32}, {{0, 16, 0}, {0, 0, 0}}, false},
    {"BTooBigAfterTheGrowth", 2048, {{"A", 16, 16}, {"B", 64, 64}}, {32}, {{0, 0, 0}, {-1, 0, 0}}, true},
    {"ASecondAtlasAtTheLargestSide",
     32,
     {{"A", 32, 32}, {"B", 32, 32}},
     {32, 32},
     {{0, 0, 0}, {1, 0, 0}},
     false},
    {"AFirstEntryAboveTheLargestSide",
     2048,
     {{"A", 4096, 100}, {"B", 10, 10}},
     {4096},
     {{0, 0, 0}, {0, 0, 100}},
     false},
    {"AnOversizedAtlasNeverGrows",
     64,
     {{"A", 256, 4}, {"B", 256, 254}},
     {256, 256},
     {{0, 0, 0}, {1, 0, 0}},
     false},
};

class AtlasMakerTreeTest : public AtlasMakerTest, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(AtlasMakerTreeTest, TreePathPlacements) {
  const TreeCase& c = GetParam();
  // The limit is a static setting read while packing, so it has to be set before Tree runs.
  AtlasMaker::s_SizeMax = c.sizeMax;
  std::vector<std::shared_ptr<Texture2D>> textures;
  for (const auto& t : c.textures)
    textures.push_back(Make(t.name, t.w, t.h));
  const Run run = Tree(textures);
  // Stops the test on a wrong count, because the lines below index the atlases by the expected
  // positions.
  ASSERT_EQ(run.result.atlases.size(), c.atlasSides.size());
  for (std::size_t a = 0; a < c.atlasSides.size(); ++a) {
    EXPECT_EQ(run.result.atlases[a]->Width(), c.atlasSides[a]);
    EXPECT_EQ(run.result.atlases[a]->Height(), c.atlasSides[a]);
    EXPECT_EQ(run.result.atlases[a]->Format(), ETextureFormat::ARGB32);
    // One apply for each atlas: the pixels are handed over once, after the last texture was
    // copied, not once per texture.
    EXPECT_EQ(run.result.atlases[a]->AppliedCount(), 1);
  }
  EXPECT_EQ(run.result.atlases[0]->FilterMode(), Platform::EFilterMode::Point);
  for (std::size_t k = 0; k < c.placed.size(); ++k) {
    EXPECT_EQ(run.entries[k].atlas, c.placed[k].atlas) << k;
    // Leaves before the -1 could be used as an index into the atlases.
    if (c.placed[k].atlas < 0) continue;
    EXPECT_EQ(run.entries[k].offset.x, c.placed[k].x) << k;
    EXPECT_EQ(run.entries[k].offset.y, c.placed[k].y) << k;
    const auto& atlas = *run.result.atlases[static_cast<std::size_t>(c.placed[k].atlas)];
    // The texture's far corner in the atlas, offset + size - 1: a 100 x 60 texture at 0, 0 ends at
    // 99, 59. If that pixel matches, the copy reached the last row and column.
    const int x = static_cast<int>(c.placed[k].x) + textures[k]->Width() - 1;
    const int y = static_cast<int>(c.placed[k].y) + textures[k]->Height() - 1;
    EXPECT_EQ(atlas.GetPixel(x, y),
              textures[k]->GetPixel(textures[k]->Width() - 1, textures[k]->Height() - 1));
  }
  const auto errors = RQTest::Messages("Error");
  if (c.insertError)
    EXPECT_THAT(errors, ElementsAre("Error in InsertTexture"));
  else
    EXPECT_THAT(errors, IsEmpty());
  // A single atlas keeps the plain file name. With several, each gets a number from 01 on in its
  // file and class name, and nothing is written under the plain name.
  if (c.atlasSides.size() == 1) {
    EXPECT_TRUE(fs::exists(Script("FileName")));
    const auto png = RQTest::DecodePng(ReadBytes(Png()));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, c.atlasSides[0]);
  } else {
    EXPECT_FALSE(fs::exists(Script("FileName")));
    EXPECT_FALSE(fs::exists(Png()));
    // Two numbers cover the table, as each row with several atlases has exactly two. Their sides
    // are equal in those rows, so atlasSides[1] serves for both PNGs.
    for (const std::string number : {"01", "02"}) {
      EXPECT_NE(ReadText(Script("FileName" + number)).find("RQ_ATLAS_DESCRIPTOR(FileName" + number + ")"),
                std::string::npos);
      const auto png = RQTest::DecodePng(ReadBytes(Png("FileName" + number)));
      ASSERT_TRUE(png) << number;
      EXPECT_EQ(png->width, c.atlasSides[1]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AtlasMakerTreeTest, ::testing::ValuesIn(c_TreeCases), RQTest::CaseName());

TEST_F(AtlasMakerTest, TreeDescriptorSourceByteForByteAndDashesBecomeUnderscores) {
  AtlasMaker::s_UsePackTexture = false;
  AtlasMaker::s_FileName = "AtlasFixture";
  // "A" sorts first and takes 0, 0; "tree-01" goes to 16, 0 in an atlas of side 32. Its rectangle
  // is therefore 16 / 32, 0, 16 / 32 and 8 / 32, the 0.5, 0, 0.5, 0.25 of the fixture.
  const std::vector<std::shared_ptr<Platform::Resource>> objects{Make("tree-01", 16, 8), Make("A", 16, 16)};
  const auto atlas = AtlasMaker::MakeAtlas(objects);
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->Width(), 32);
  const std::string written = ReadText(m_Root / "Scripts" / "AtlasFixture.cpp");
  // The expected text is the fixture's own source, which is also compiled into these tests. A
  // change to the text the maker writes needs the same change in that file.
  EXPECT_EQ(written, ReadText(fs::path(RQ_GRAPHICS_TEST_DIR) / "texture" / "AtlasFixture.cpp"));
  EXPECT_TRUE(fs::exists(m_Root / "Atlas" / "AtlasFixture" / "AtlasFixture.png"));
}

// Sprites are registered under the converted name, so the lookup must use the underscore; the name
// with a dash finds nothing, and neither does an unknown class.
TEST_F(AtlasMakerTest, TheCompiledFixtureIsFoundByClassAndSpriteName) {
  const auto tree = RQTools::AtlasDescriptor::FindSprite("AtlasFixture", "tree_01");
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->UVPos().x, 0.5f);
  EXPECT_EQ(tree->UVPos().y, 0.0f);
  EXPECT_EQ(tree->UVSize().x, 0.5f);
  EXPECT_EQ(tree->UVSize().y, 0.25f);
  EXPECT_TRUE(RQTools::AtlasDescriptor::FindSprite("AtlasFixture", "A"));
  EXPECT_FALSE(RQTools::AtlasDescriptor::FindSprite("AtlasFixture", "tree-01"));
  EXPECT_FALSE(RQTools::AtlasDescriptor::FindSprite("Nothing", "A"));
}

TEST_F(AtlasMakerTest, PaddingInsetsTheLeafAndDrawsAClippedFrame) {
  AtlasMaker::s_Padding = 4;
  AtlasMaker::s_PaddingHalfSize = 2;
  auto texture = Make("P", 10, 10);
  // The leaf is 10 + 4 = 14 wide, which rounds up to an atlas of 16. The texture starts 2 in from
  // the leaf's corner and covers 2 to 11 on both axes.
  const Run run = Tree({texture});
  ASSERT_EQ(run.result.atlases.size(), 1u);
  const auto& atlas = *run.result.atlases[0];
  EXPECT_EQ(atlas.Width(), 16);
  EXPECT_EQ(run.entries[0].offset.x, 2.0f);
  EXPECT_EQ(run.entries[0].offset.y, 2.0f);
  EXPECT_EQ(atlas.GetPixel(2, 2), texture->GetPixel(0, 0));
  EXPECT_EQ(atlas.GetPixel(11, 11), texture->GetPixel(9, 9));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (x < 2 || y < 2 || x > 11 || y > 11) {
        EXPECT_EQ(atlas.GetPixel(x, y), Color32{}) << x << "," << y;
      }
  // The rectangle leaves the padding out: 2 / 16 = 0.125 for the place and 10 / 16 = 0.625 for the
  // size. The text ends at the brace, without a line end.
  EXPECT_EQ(ReadText(Script("FileName")),
            "#include \"toolkit/graphics/texture/SpriteData.h\"\nRQ_ATLAS_DESCRIPTOR(FileName)\n{\n"
            "\tdescriptor.Add<SpriteData>(\"P\", 0.125f, 0.125f, 0.625f, 0.625f);\n}");
}

TEST_F(AtlasMakerTest, AFrameAtTheAtlasEdgeIsClippedAndUncoveredPixelsAreTransparent) {
  // Padding 2 inset by 1: the frame's outer rows fall outside the atlas on the left and bottom.
  AtlasMaker::s_Padding = 2;
  AtlasMaker::s_PaddingHalfSize = 1;
  auto texture = Make("E", 5, 5);
  const Run run = Tree({texture});
  const auto& atlas = *run.result.atlases[0];
  // 5 + 2 = 7 rounds up to 8. The texture covers 1 to 5, so column 0 belongs to the frame and 7, 7
  // lies outside the leaf.
  EXPECT_EQ(atlas.Width(), 8);
  EXPECT_EQ(atlas.GetPixel(1, 1), texture->GetPixel(0, 0));
  EXPECT_EQ(atlas.GetPixel(0, 3), Color32{});
  EXPECT_EQ(atlas.GetPixel(7, 7), Color32{});
}

TEST_F(AtlasMakerTest, AnUnsupportedFormatBecomesArgb32ForGood) {
  // When exporting, the replacement is written back into the static setting, so later runs see
  // ARGB32 as well. RGB24 is accepted and stays as set.
  AtlasMaker::s_Format = ETextureFormat::RGBA32;
  Tree({Make("A", 4, 4)});
  EXPECT_EQ(AtlasMaker::s_Format, ETextureFormat::ARGB32);
  AtlasMaker::s_Format = ETextureFormat::RGB24;
  const Run run = Tree({Make("A", 4, 4)});
  EXPECT_EQ(run.result.atlases[0]->Format(), ETextureFormat::RGB24);
  // Without exporting, a compressed format is made in ARGB32 and compressed.
  AtlasMaker::s_Format = ETextureFormat::DXT5;
  // With exporting off the path is not needed, and the setting keeps DXT5.
  std::vector<AtlasMaker::STexture> entries{{Make("A", 4, 4), {0, 0}, -1}};
  const auto result = AtlasMaker::Process(entries, false, {});
  EXPECT_EQ(result.atlases[0]->Format(), ETextureFormat::DXT5);
  EXPECT_EQ(AtlasMaker::s_Format, ETextureFormat::DXT5);
}

TEST_F(AtlasMakerTest, NoTextureAndObjectsThatAreNotTextures) {
  AtlasMaker::s_UsePackTexture = false;
  // The log type is switched on before the call whose message is read back.
  RQTools::RQLog::EnableLogType("Tools", true);
  EXPECT_EQ(AtlasMaker::MakeAtlas(std::vector<std::shared_ptr<Platform::Resource>>{}), nullptr);
  EXPECT_THAT(RQTest::Messages("Tools"), ElementsAre("AtlasMaker::Process : no texture selected"));
  const std::vector<std::shared_ptr<Platform::Resource>> objects{Make("A", 2, 2),
                                                                 std::make_shared<Platform::TextAsset>("text", "x")};
  // One wrong object fails the whole call, even after a usable texture, and the exception leaves
  // before a descriptor is written.
  EXPECT_THROW(AtlasMaker::MakeAtlas(objects), std::bad_cast);
  EXPECT_FALSE(fs::exists(Script("FileName")));
}

TEST_F(AtlasMakerTest, PackPathWritesPngScriptAndNibbledRectangles) {
  AtlasMaker::s_SizeMax = 64;
  AtlasMaker::s_MarginNibbling = 1;
  AtlasMaker::s_OverScale = 1;
  AtlasMaker::s_ExportAsJson = true;
  // "B" would come first by name; calling the pack function directly keeps the order given, which
  // the position check below relies on.
  const std::vector<std::shared_ptr<Texture2D>> textures{Make("tree-01", 32, 32), Make("B", 16, 8)};
  const auto atlas = AtlasMaker::MakeAtlasPackTexture(textures, AtlasMaker::ComputePath());
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->Width(), 64);
  const auto png = RQTest::DecodePng(ReadBytes(Png()));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 64);
  const std::string script = ReadText(Script("FileName"));
  // Names kept as given, in texture order, each nibbled by 2 / 64 on every side.
  const auto first = script.find("\"tree-01\"");
  const auto second = script.find("\"B\"");
  // Both must be found before they are compared: npos is the largest value, so a missing second
  // name would still pass as "after the first".
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_NE(script.find("0.4375f, 0.4375f);"), std::string::npos);  // 32 / 64 - 4 / 64
  EXPECT_NE(script.find("0.1875f, 0.0625f);"), std::string::npos);  // 16 / 64 and 8 / 64, less 4 / 64
  const std::string json = ReadText(m_Root / "Atlas" / "FileName" / "FileName.txt");
  // The JSON frames are in atlas pixels and carry the nibbling too: 0.4375 * 64 = 28.
  EXPECT_NE(json.find("\"w\":28,\"h\":28"), std::string::npos);
}

TEST_F(AtlasMakerTest, APackThatFailsWritesNothing) {
  AtlasMaker::s_SizeMax = 32;
  AtlasMaker::s_ExportAsJson = true;
  // 20 + 20 = 40 exceeds 32, so the two fit neither side by side nor one above the other.
  const std::vector<std::shared_ptr<Texture2D>> textures{Make("A", 20, 20), Make("B", 20, 20)};
  const auto atlas = AtlasMaker::MakeAtlasPackTexture(textures, AtlasMaker::ComputePath());
  // A failed pack still returns a texture, so a caller cannot tell failure from the pointer; the
  // logged error reports it.
  ASSERT_TRUE(atlas);
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("MakeAtlasPackTexture fails: 0 / 2"));
  // ComputePath has already created this folder, hence empty and not absent. The Scripts folder
  // was not made at all.
  EXPECT_TRUE(fs::is_empty(m_Root / "Atlas" / "FileName"));
  EXPECT_FALSE(fs::exists(m_Root / "Scripts"));
}

TEST_F(AtlasMakerTest, JsonFrameListByteForByte) {
  const std::vector<std::shared_ptr<Texture2D>> textures{Make("tex", 1, 1)};
  // The rectangle is scaled by 2048: 0.25 gives 512, 0.5 gives 1024, 0.125 gives 256 and 0.0625
  // gives 128. The source size comes from the rectangle as well, not from the 1 x 1 texture.
  const std::vector<Platform::Rect> rects{{0.25f, 0.5f, 0.125f, 0.0625f}};
  EXPECT_EQ(AtlasMaker::RectsAsJson(textures, rects),
            "{\"frames\": {\n"
            "\n"
            "\"tex\":\n"
            "{\n"
            "\t\"frame\": {\"x\":512,\"y\":1024,\"w\":256,\"h\":128},\n"
            "\t\"rotated\": false,\n"
            "\t\"trimmed\": false,\n"
            "\t\"spriteSourceSize\": {\"x\":0,\"y\":0,\"w\":256,\"h\":128},\n"
            "\t\"sourceSize\": {\"w\":256,\"h\":128}\n"
            "}},\n"
            "\"meta\": {\n"
            "\t\"app\": \"AtlasMaker\",\n"
            "\t\"version\": \"1.0\",\n"
            "\t\"image\": \"FileName.png\",\n"
            "\t\"format\": \"RGBA8888\",\n"
            "\t\"size\": {\"w\":2048,\"h\":2048},\n"
            "\t\"scale\": \"1\",\n"
            "\t\"smartupdate\": \"Inexisting\"\n"
            "}\n"
            "}");
}

// Both packers write their PNG, descriptor source and (pack path) JSON frame list under the data
// folder; nothing lands in the persistent folder, where the saves live.
TEST_F(AtlasMakerTest, TheOutputsGoUnderTheDataFolderAndNeverIntoThePersistentFolder) {
  AtlasMaker::s_SizeMax = 64;
  AtlasMaker::s_ExportAsJson = true;
  const std::vector<std::shared_ptr<Platform::Resource>> objects{Make("A", 16, 16), Make("B", 8, 8)};
  for (const bool pack : {true, false}) {
    SCOPED_TRACE(pack ? "pack path" : "tree path");
    AtlasMaker::s_UsePackTexture = pack;
    // Separate names keep the second run from writing over the first one's files, so each path is
    // checked on its own output.
    AtlasMaker::s_FileName = pack ? "Packed" : "Tree";
    const std::string name = AtlasMaker::s_FileName;
    ASSERT_TRUE(AtlasMaker::MakeAtlas(objects));
    EXPECT_TRUE(fs::is_regular_file(m_Root / "Atlas" / name / (name + ".png")));
    EXPECT_TRUE(fs::is_regular_file(Script(name)));
  }
  EXPECT_TRUE(fs::is_regular_file(m_Root / "Atlas" / "Packed" / "Packed.txt"));
  EXPECT_TRUE(fs::is_empty(m_Saves)) << "nothing is written beside the saves";
}

TEST_F(AtlasMakerTest, PathsAndFloatTexts) {
  // A slash at the end of the setting must not be doubled in the path. ComputePath also creates
  // the folder, so it does more than join names.
  AtlasMaker::s_TexPathOut = "Out/";
  EXPECT_EQ(AtlasMaker::ComputePath(), m_Root.string() + "/Out/FileName/FileName.png");
  EXPECT_TRUE(fs::is_directory(m_Root / "Out" / "FileName"));
  // The arguments are a path, an index from zero and the number of atlases. A count of one leaves
  // the path alone; index 1 of 2 becomes "02" before the extension.
  EXPECT_EQ(AtlasMaker::NumberedPath("a/F.png", 0, 1), "a/F.png");
  EXPECT_EQ(AtlasMaker::NumberedPath("a/F.png", 1, 2), "a/F02.png");
  // The descriptor source adds an f to these texts. A whole number needs its ".0" for that, since
  // 0f is not a C++ literal, while 1e-05f is one without a dot.
  EXPECT_EQ(AtlasMaker::FloatToString(0.0f), "0.0");
  EXPECT_EQ(AtlasMaker::FloatToString(0.125f), "0.125");
  EXPECT_EQ(AtlasMaker::FloatToString(1e-5f), "1e-05");
}

}  // namespace
