#pragma once
// The fixture of the localisation tests: a fresh process in which tests register language resources
// ("Localization/<name>") as XML texts built from (id, text) pairs, and read the lines the logger wrote.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/frame/text/Localization.h"

namespace LocalizationTests {

using RQTools::Localization;
using Entries = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// An attribute value as XML writes it.
inline std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// <Texts><Text id="..." value="..."/>...</Texts>, one line per entry.
inline std::string TextTable(Entries entries) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Texts>\n";
  for (const auto& [id, text] : entries)
    xml += "  <Text id=\"" + Escaped(id) + "\" value=\"" + Escaped(text) + "\"/>\n";
  return xml + "</Texts>\n";
}

class LocalizationTest : public RQTest::FreshProcessTest {
 protected:
  static void AddResource(std::string_view name, std::string xml) {
    Platform::Resources::Register(std::string(Localization::c_ResourceFolder) + std::string(name),
                                  std::make_shared<Platform::TextAsset>(std::move(xml)));
  }
  static void AddLanguage(std::string_view name, Entries entries) { AddResource(name, TextTable(entries)); }
};

}  // namespace LocalizationTests
