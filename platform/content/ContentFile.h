#pragma once
// ContentFile: the reader of one content file, JSON text from outside the program.
//
// The file's ending gives its kind (KindOf): a template (an object tree that a Prefab builds), a scene
// (its roots) or a data asset (made by the reader registered for its type, DataAssetReaders.h); a
// picture (PNG) and any other file (a text asset) are not read here. The format, key by key, is docs/content.md.
// Invariants: the text is parsed once, whole, by nlohmann-json's event reader in work linear in its
// length, and checked completely before anything is made: unknown or repeated keys, values of the wrong
// kind, numbers out of range (a layer outside [0, 31], a float beyond single precision), a nesting
// deeper than c_MaxNesting levels and an object reference that names no object of the file are faults.
// Reading never touches the scene. Failures: a read that fails gives none and sets `fault` to the first
// fault, with its place in the file as a JSON pointer. Nothing is logged and nothing is registered here.
// No state but a count of steps per thread (ReadSteps); safe on any bytes (fuzz/ContentFileFuzz.cpp).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/ContentTree.h"
#include "platform/resources/Resources.h"

namespace Platform {

class ContentFile {
 public:
  // A picture is a PNG file, decoded into a Texture2D (not read here either).
  enum class EKind { Template, Scene, Asset, Picture, Text };

  static constexpr std::string_view c_TemplateEnding = ".template.json";
  static constexpr std::string_view c_SceneEnding = ".scene.json";
  static constexpr std::string_view c_AssetEnding = ".asset.json";
  static constexpr std::string_view c_PictureEnding = ".png";
  // JSON levels a file may nest (an object of a template's third generation is at level 4).
  static constexpr int c_MaxNesting = 128;

  // --- Names --------------------------------------------------------------------------------------
  static EKind KindOf(std::string_view fileName) noexcept;
  // The path up to the first "." of the file name: "UI/Menu.template.json" -> "UI/Menu",
  // "Notes/read.me.txt" -> "Notes/read".
  static std::string ResourcePathOf(std::string_view relativePath);
  // The file name up to its first ".": "Maps/Basilique.scene.json" -> "Basilique".
  static std::string BaseNameOf(std::string_view relativePath);

  // --- Reading ------------------------------------------------------------------------------------
  // A template: one object, the root. Its "name" may be left out; it is then `defaultName`.
  static std::shared_ptr<const ContentTree> ReadTemplate(std::string_view text, std::string_view defaultName,
                                                         std::string& fault);
  // A scene: its roots, in order.
  static std::shared_ptr<const ContentTree> ReadScene(std::string_view text, std::string& fault);
  // A data asset: its type and fields, handed to the type's reader.
  static std::shared_ptr<Resource> ReadAsset(std::string_view text, std::string& fault);

  // --- Work (tests) -------------------------------------------------------------------------------
  // The steps the reads of this thread have taken so far: one for each token of a text taken in and
  // one for each entry looked through or looked up while building its tree and resolving references.
  static std::uint64_t ReadSteps() noexcept;
};

}  // namespace Platform
