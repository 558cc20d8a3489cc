#pragma once
// ObjExporter: a mesh with the names of its materials as Wavefront OBJ text, to a string or to a
// file; a skinned mesh in the pose its bones give it. ObjExportError: a mesh that cannot be written.
// Invariants: numbers are written in the general form of 32-bit floats (7 significant digits, "."
// whatever the locale; FloatToText), indices as plain integers. The text is built whole in memory
// first; a file is then written whole, crash-safe (Platform::Files::WriteAllText), so a failure
// leaves an existing file as it was.
// Ownership: no state; Register hands the engine extensions the hooks of their ToOBJ.
// Failures: ObjExportError (to the caller) for a holder without a mesh, a mesh with sub-meshes but no
// (present) first material, and a skinned mesh without a bone weight for every vertex or whose weight
// names a bone outside the bone list (or one destroyed). A missing holder throws
// Platform::MissingObjectError; a file that cannot be written raises Platform::Files::IOError.

#include <stdexcept>
#include <string>
#include <memory>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "toolkit/core/base/TypeName.h"

namespace RQTools::Graphics {

class ObjExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ObjExporter {
  RQ_TYPE_NAME(RQTools.Graphics, ObjExporter)

 public:
  // The text, each line ending in "\n": "g <name>"; "v x y z" per vertex, then an empty line; "vn x y z"
  // per normal, then an empty line; "vt u v" per UV of set 0; then per sub-mesh an empty line,
  // "usemtl <first material>", "usemap <first material>" and "f a/a/a b/b/b c/c/c" per triangle, its
  // indices plus one (the same index for position, UV and normal). Every sub-mesh names the first
  // material. This form: the filter's shared mesh, the shared materials of the renderer on its object,
  // its object's name.
  static std::string MeshToString(const Platform::Ref<Platform::MeshFilter>& mf);
  // The renderer's shared mesh and materials, its object's name, posed by its bones: vertex i and
  // normal i by the bone that the first entry of vertex i's bone weights names, the bone's placement
  // applied to the position as a point, written z, y, x, and to the normal as a vector (no
  // translation), written -z, y, x.
  static std::string MeshToString(const Platform::Ref<Platform::SkinnedMeshRenderer>& smr);
  // Creates or replaces the file with the text of the matching MeshToString (UTF-8, no byte-order mark).
  static void MeshToFile(const Platform::Ref<Platform::MeshFilter>& mf, const std::string& filename);
  static void MeshToFile(const Platform::Ref<Platform::SkinnedMeshRenderer>& smr, const std::string& filename);

  // Hands EngineExtensions::ToOBJ its hooks: the export folder created when missing (IO::CreateDirectory),
  // then MeshToFile. The program calls it at start-up; tests in their fixture.
  static void Register();

 private:
  static std::string MeshToString(const Platform::Mesh& mesh, const std::vector<std::shared_ptr<Platform::Material>>& materials,
                                  const std::string& name);
  static std::string MeshToString(const Platform::SkinnedMeshRenderer& smr, const Platform::Mesh& mesh,
                                  const std::vector<std::shared_ptr<Platform::Material>>& materials,
                                  const std::string& name);
};

}  // namespace RQTools::Graphics
