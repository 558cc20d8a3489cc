#pragma once
// The fixture of the localisation tests: a fresh process in which tests register language resources
// ("Localization/<name>") as XML texts built from (id, text) pairs, and read the lines the logger wrote.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include <pugixml.hpp>

#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/frame/text/Localization.h"

namespace LocalizationTests {

using RQTools::Localization;
using Entries = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// <Texts><Text id="..." value="..."/>...</Texts>, written by pugixml.
inline std::string TextTable(Entries entries) {
  pugi::xml_document document;
  pugi::xml_node texts = document.append_child("Texts");
  for (const auto& [id, text] : entries) {
    pugi::xml_node element = texts.append_child("Text");
    element.append_attribute("id").set_value(std::string(id).c_str());
    element.append_attribute("value").set_value(std::string(text).c_str());
  }
  std::ostringstream out;
  document.save(out, "  ");
  return out.str();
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
