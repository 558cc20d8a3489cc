#pragma once
// The fixture of the sheet-data client's tests: the asset "Tablino/TBL" registered with two sheets
// (Settings by rows, Camera by columns), its baked text and a pulled answer, and helpers that read
// the cache folder of the temporary persistent data folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/Application.h"
#include "platform/files/Files.h"
#include "platform/headless/Headless.h"
#include "platform/resources/Resources.h"
#include "tests/support/FreshProcessTest.h"
#include "tests/toolkit/data/sheet/SheetRows.h"
#include "toolkit/core/value/TextEncoding.h"
#include "toolkit/data/sheet/TBL.h"
#include "toolkit/data/sheet/TBLAsset.h"

namespace RQTest {

// The baked text: settings with a Skip row, one camera row; non-ASCII text to show the UTF-16 form.
constexpr std::string_view c_Baked =
    R"({"Settings!A1:Z50":[{"Id":"speed","Value":"1.5"},{"Id":"hidden","Value":"2","Skip":"TRUE"},)"
    R"({"Id":"café","Value":"3"}],"Camera":[{"Zoom":"4"}]})";
// A pulled answer, compact as the server sends it.
constexpr std::string_view c_Pulled =
    R"({"Settings":[{"Id":"speed","Value":"9.5"},{"Id":"new","Value":"8"}],"Camera":[{"Zoom":"7"}]})";

class SheetClientFixture : public FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    m_Folder = Platform::Application::PersistentDataPath() + "/TBL";
    Register(Fields());
  }
  void TearDown() override {
    Platform::Files::SetWriteFaultHook({});
    FreshProcessTest::TearDown();
  }

  static RQTools::TBLAssetFields Fields(std::string version = "v1") {
    RQTools::TBLAssetFields fields;
    fields.ServerURL = "http://sheets.test/api";
    fields.SpreadsheetId = "sheet-42";
    // CameraTBL is a short name two classes share: only the full name finds it.
    fields.Sheets = {
        RQTools::TBLSheetDesc("Settings", "SettingsTBL", RQTools::TBLSheetDesc::Dimension::Rows),
        RQTools::TBLSheetDesc("Camera", "SheetTest.CameraTBL", RQTools::TBLSheetDesc::Dimension::Columns)};
    fields.VersionId = std::move(version);
    fields.CachedJsonData = std::string(c_Baked);
    return fields;
  }
  static void Register(RQTools::TBLAssetFields fields) {
    Platform::Resources::Register(std::string(RQTools::TBLAsset::c_ResourcePath),
                                  std::make_shared<RQTools::TBLAsset>(std::move(fields)));
  }
  // A new run of the program on the same data folder: the access point starts again.
  static void Restart(RQTools::TBLAssetFields fields) {
    RQTools::TBL::ResetState();
    Register(std::move(fields));
  }

  std::string Path(std::string_view name) const { return m_Folder + "/" + std::string(name); }
  std::string CacheText() const {
    return RQTools::FromUtf16LeBytes(Platform::Files::ReadAllBytes(Path("TBL.bin")));
  }
  void PutCache(std::string_view text) const {
    Platform::Files::WriteAllBytes(Path("TBL.bin"), RQTools::ToUtf16LeBytes(text));
  }
  std::vector<std::uint8_t> FileBytes(std::string_view name) const {
    return Platform::Files::ReadAllBytes(Path(name));
  }

  static std::vector<std::string> SettingIds(
      const std::vector<std::shared_ptr<SheetTest::SettingsTBL>>& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows)
      ids.push_back(row->Id + "=" + std::to_string(static_cast<int>(row->Value * 10)));
    return ids;
  }
  static std::vector<std::string> Lines(Platform::ELogLevel level) {
    std::vector<std::string> texts;
    for (const auto& entry : Platform::Headless::ConsoleEntries())
      if (entry.Level == level) texts.push_back(entry.Text);
    return texts;
  }

  std::string m_Folder;
};

}  // namespace RQTest
