#pragma once
// MaterialReader: the data-asset reader of materials, registered under "Platform.Material". Engine::Reset
// registers it again after emptying the readers, so content can always give materials.
//
// Fields: `m_Shader` (text: the shader's name, empty when left out) and one float property per field
// whose name starts with "_" (a number within single precision: `"_AlphaTest": {"double": 0}`); the
// material is named after the last part of its path. Any other field, a repeated one or a value of the
// wrong kind refuses the file. Main thread only; the reader throws to refuse.

namespace Platform {

class MaterialReader {
 public:
  MaterialReader() = delete;
  static void Register();
};

}  // namespace Platform
