#pragma once
// AudioClipReader: the data-asset reader of audio clips, registered under "Platform.AudioClip"
// (AudioClip::c_AssetType). Engine::Reset registers it again after emptying the readers, so content can
// always give clips.
//
// Fields: `m_Length` (a number: seconds, finite and not negative; 0 when left out) and `m_Name` (text;
// the last part of the path when left out). Any other field refuses the file.
// Main thread only. Failures: a field of the wrong kind or value refuses the file (the reader throws).

namespace Platform {

class AudioClipReader {
 public:
  AudioClipReader() = delete;
  static void Register();
};

}  // namespace Platform
