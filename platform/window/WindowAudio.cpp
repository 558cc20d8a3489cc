#include "platform/window/WindowAudio.h"

#include <string>

#include <SDL.h>

#include "platform/device/Console.h"

namespace Platform::Window {

WindowAudio::WindowAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Console::Write(ELogLevel::Warning,
                   std::string("No audio output (") + SDL_GetError() + "); the sounds are simulated");
    return;
  }
  m_Started = true;
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  SDL_AudioSpec obtained{};
  m_Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (m_Device == 0)
    Console::Write(ELogLevel::Warning,
                   std::string("No audio output (") + SDL_GetError() + "); the sounds are simulated");
}

WindowAudio::~WindowAudio() {
  if (m_Device != 0) SDL_CloseAudioDevice(m_Device);
  if (m_Started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void WindowAudio::Mix(float unscaledDelta) {
  AudioDevice::AdvanceSources(unscaledDelta);
}

}  // namespace Platform::Window
