#include "platform/window/WindowAudio.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <dlfcn.h>

#include <SDL.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Console.h"

namespace Platform::Window {

namespace {

// ALSA's library reports a missing device on stderr by itself, several lines of it; the one warning
// line says so instead. Its handler is set when the library is there (SDL loads the same one).
extern "C" void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsaReports() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")); set != nullptr) set(&QuietAlsa);
  // Left loaded: the handler must stay in place while SDL uses the library.
}

void WarnNoOutput() {
  Console::Write(ELogLevel::Warning, std::string("No audio output (") + SDL_GetError() + "); the sounds are simulated");
}

}  // namespace

WindowAudio::WindowAudio() {
  QuietAlsaReports();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    WarnNoOutput();
    return;
  }
  m_Started = true;
  SDL_AudioSpec wanted{};
  wanted.freq = c_Frequency;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  // No callback: the frames are queued; SDL converts to what the device takes.
  m_Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (m_Device == 0) {
    WarnNoOutput();
    return;
  }
  SDL_PauseAudioDevice(m_Device, 0);
}

WindowAudio::~WindowAudio() {
  if (m_Device != 0) SDL_CloseAudioDevice(m_Device);
  if (m_Started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void WindowAudio::MixInto(std::span<float> stereo, const AudioSamples& samples, double from, float pitch, float level,
                          bool loop) {
  const std::size_t count = samples.FrameCount();
  if (count == 0 || !std::isfinite(pitch) || pitch <= 0.0f || !std::isfinite(from) || from < 0.0) return;
  const auto channels = static_cast<std::size_t>(samples.Channels);
  const double step = static_cast<double>(pitch) * samples.Frequency / c_Frequency;  // clip frames a frame
  double position = from * samples.Frequency;
  for (std::size_t frame = 0; 2 * frame + 1 < stereo.size(); ++frame) {
    if (position >= static_cast<double>(count)) {
      if (!loop) return;
      position = std::fmod(position, static_cast<double>(count));
    }
    const std::size_t at = static_cast<std::size_t>(position) * channels;
    const float left = samples.Data[at];
    const float right = channels > 1 ? samples.Data[at + 1] : left;
    stereo[2 * frame] += left * level;
    stereo[2 * frame + 1] += right * level;
    position += step;
  }
}

void WindowAudio::Mix(float unscaledDelta) {
  // Where each heard source starts this frame, before the simulated rules move it.
  struct Voice {
    std::shared_ptr<const AudioClip> Clip;
    double From = 0.0;
    float Pitch = 1.0f;
    float Level = 0.0f;
    bool Loop = false;
  };
  std::vector<Voice> voices;
  if (m_Device != 0 && !AudioListener::Pause()) {
    for (const Ref<AudioSource>& source : AudioSource::All()) {
      if (!source || !AudioDevice::Moves(*source) || !source->Clip() || source->Clip()->Samples() == nullptr) continue;
      voices.push_back({source->Clip(), source->Time(), source->Pitch(), source->Level(), source->Loop()});
    }
  }
  AudioDevice::AdvanceSources(unscaledDelta);
  if (m_Device == 0 || !std::isfinite(unscaledDelta) || unscaledDelta <= 0.0f) return;

  m_FrameCarry += static_cast<double>(unscaledDelta) * c_Frequency;
  const double whole = std::floor(m_FrameCarry);
  m_FrameCarry -= whole;
  const auto frames = static_cast<std::size_t>(std::min(whole, c_MaxQueuedSeconds * c_Frequency));
  if (voices.empty() || frames == 0) return;
  const std::size_t maxBytes = static_cast<std::size_t>(c_MaxQueuedSeconds * c_Frequency) * 2 * sizeof(float);
  if (SDL_GetQueuedAudioSize(m_Device) + frames * 2 * sizeof(float) > maxBytes) return;  // the output lags

  m_Buffer.assign(frames * 2, 0.0f);
  for (const Voice& voice : voices) MixInto(m_Buffer, *voice.Clip->Samples(), voice.From, voice.Pitch, voice.Level, voice.Loop);
  for (float& value : m_Buffer) value = std::clamp(value, -1.0f, 1.0f);
  SDL_QueueAudio(m_Device, m_Buffer.data(), static_cast<Uint32>(m_Buffer.size() * sizeof(float)));
}

}  // namespace Platform::Window
