// Materials read from content as data assets, after every engine reset, with their shader and float
// properties; a bad field refuses the file at its first load.

#include "platform/content/MaterialReader.h"

#include <gmock/gmock.h>

#include <string>

#include "platform/content/ContentFolder.h"
#include "platform/device/Application.h"
#include "platform/files/Files.h"
#include "platform/render/Material.h"
#include "platform/resources/Resources.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::Material;
namespace Headless = Platform::Headless;
using ::testing::HasSubstr;

// Each test writes its own asset file under a folder in the temporary cache, mounts that folder
// through ContentFolder and then loads by path. The load path is the file's path below the mounted
// folder without ".asset.json".
class MaterialReaderTest : public PlatformTest {
 protected:
  // Worked out on each call instead of kept, because a reset moves the temporary cache to a new
  // folder and a stored path would go stale.
  static std::string Folder() { return Platform::Application::TemporaryCachePath() + "/content"; }
  static void Write(const std::string& path, const std::string& text) {
    Platform::Files::WriteAllText(Folder() + "/" + path, text);
  }
};

TEST_F(MaterialReaderTest, MaterialsComeFromContentAfterEveryResetWithTheirFloats) {
  for (int round = 0; round < 2; ++round) {
    // The reset comes first in each round, since it removes the scratch folders and the file with
    // them. The second round shows that reading materials still works after a reset with nothing
    // registered again by the test.
    Headless::Reset();
    Write("Game/Materials/Filler.asset.json",
          R"({"type": "Platform.Material", "fields": {"m_Shader": {"string": "DEZuri/Filler"},)"
          R"( "_AlphaTest": {"double": 0.25}, "_Soft": {"int": 2}}})");
    const auto report = Platform::ContentFolder::Mount(Folder());
    EXPECT_EQ(report.Refused, 0);
    const auto material = Platform::Resources::Load<Material>("Game/Materials/Filler");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->Name(), "Filler");
    EXPECT_EQ(material->Shader(), "DEZuri/Filler");
    // A property may be given as a double or as an int; both come back as floats, so the int 2
    // reads as 2.0.
    EXPECT_FLOAT_EQ(material->GetFloat("_AlphaTest"), 0.25f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Soft"), 2.0f);
    EXPECT_FALSE(material->HasFloat("_Other"));
  }
}

struct BadMaterial {
  const char* fields;
  const char* fault;
};

class MaterialReaderFaultTest : public MaterialReaderTest, public ::testing::WithParamInterface<BadMaterial> {};

TEST_P(MaterialReaderFaultTest, ABadFieldRefusesTheFileAtItsFirstLoad) {
  // Splices the case's fields into an otherwise valid material, so the field is the only thing
  // that can be at fault.
  Write("Bad.asset.json", std::string(R"({"type": "Platform.Material", "fields": )") + GetParam().fields + "}");
  Platform::ContentFolder::Mount(Folder());
  EXPECT_FALSE(Platform::Resources::Load<Material>("Bad"));
  const auto errors = EntriesAt(Platform::ELogLevel::Error);
  // One bad field gives exactly one error. The assertion stops the test here if the list is empty,
  // before errors[0] is read.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].Text, HasSubstr(GetParam().fault));
}

// 1e39 is a valid double but lies beyond the largest float, about 3.4e38, so it is refused like a
// text. An underscore alone does not count as a float property and is reported as an unknown
// field, as m_Color is.
INSTANTIATE_TEST_SUITE_P(
    Faults, MaterialReaderFaultTest,
    ::testing::Values(BadMaterial{R"({"m_Shader": {"int": 1}})", "m_Shader: is not a text"},
                      BadMaterial{R"({"_AlphaTest": {"string": "half"}})", "_AlphaTest: is not a number"},
                      BadMaterial{R"({"_AlphaTest": {"double": 1e39}})", "_AlphaTest: is not a number"},
                      BadMaterial{R"({"m_Color": {"double": 1}})", "a Material has no field m_Color"},
                      BadMaterial{R"({"_": {"double": 1}})", "a Material has no field _"}));

}  // namespace
}  // namespace PlatformTests
