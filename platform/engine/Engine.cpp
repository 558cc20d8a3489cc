/*
 * Drives a frame through its fixed order of clocks, audio, input, physics, world passes, layout,
 * rendering and GUI, and handles quitting and resetting around it. Starting a frame or a reset is
 * refused while the world is busy, and a quit is put off. A quit request is only a flag, which
 * RunFrame carries out after the end-of-frame work.
 */
#include "platform/engine/Engine.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AudioClipReader.h"
#include "platform/content/DataAssetReaders.h"
#include "platform/content/MaterialReader.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/Application.h"
#include "platform/device/Backend.h"
#include "platform/device/Console.h"
#include "platform/device/Time.h"
#include "platform/engine/MainThread.h"
#include "platform/gui/GUI.h"
#include "platform/math/Random.h"
#include "platform/physics/Contacts.h"
#include "platform/physics/Physics.h"
#include "platform/render/Gizmos.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Shader.h"
#include "platform/resources/Resources.h"
#include "platform/scene/World.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/LayoutPass.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIScriptTypes.h"

namespace Platform {

namespace {

// Looked at only when a frame ends, so a request made between frames waits until the next one has
// run.
bool s_QuitRequested = false;
bool s_HasQuit = false;

void CarryOutQuit() {
  World& world = World::Get();
  // At the end of a frame this scope opens inside the one RunFrame still holds, so the scopes must
  // nest.
  World::BusyScope busy;
  s_QuitRequested = false;
  world.DropPendingWork();
  world.SendAppEvent(World::EAppEvent::Quit, true);
  world.DestroyAll();
  // Repeated for work queued by the quit event or by the destruction itself.
  world.DropPendingWork();
  s_HasQuit = true;
}

}  // namespace

void Engine::RunFrame(float unscaledDelta) {
  World& world = World::Get();
  if (world.IsBusy()) {
    Console::Write(ELogLevel::Error, "A frame cannot start inside another frame or a callback; ignored");
    return;
  }
  World::BusyScope busy;
  Time::BeginFrame(unscaledDelta);
  // Takes the delta from Time, not the raw argument, so a negative or NaN duration arrives as 0
  // and the time scale has no effect on it.
  AudioDevice::Current().Mix(Time::UnscaledDeltaTime());
  Backend::Current().LatchInput();
  // Posted work runs after the clocks and the latch, so it sees this frame's time and input.
  MainThread::RunPosted();
  // Runs zero or more times a frame. Each step must be ended before the passes below, or they
  // would read the fixed clock instead of the frame's.
  while (Time::BeginPhysicsStep()) {
    world.RunPass(World::EPass::PhysicsStep);
    Physics::Simulate(Time::FixedDeltaTime());
    Contacts::Step();
    Time::EndPhysicsStep();
  }
  world.RunBeginPass();
  world.RunPass(World::EPass::Frame);
  world.RunPass(World::EPass::LateFrame);
  // Layout follows the late pass so that changes made by the frame's passes are laid out before
  // rendering.
  UI::LayoutPass::Run();
  RenderPass::Run();
  GUI::BeginPass();
  world.RunPass(World::EPass::GUI);
  GUI::EndPass();
  if (Application::IsEditor()) {
    // Lives to the end of the block, so it spans the whole DrawGizmos pass.
    Gizmos::Pass debugShapes;
    world.RunPass(World::EPass::DrawGizmos);
  }
  world.RunEndOfFrame();
  if (s_QuitRequested) CarryOutQuit();
}

void Engine::SendAppPause(bool paused) {
  World::Get().SendAppEvent(World::EAppEvent::Pause, paused);
}

void Engine::SendAppFocus(bool focused) {
  World::Get().SendAppEvent(World::EAppEvent::Focus, focused);
}

void Engine::Quit() {
  // Destroying the world here could pull objects from under the pass that is running, so the quit
  // waits for the end of the frame.
  if (World::Get().IsBusy()) {
    RequestQuit();
    return;
  }
  CarryOutQuit();
}

void Engine::RequestQuit() noexcept {
  s_QuitRequested = true;
}

// The application's quit request is the engine's; it is defined here so that the device folder needs
// nothing of the engine above it.
void Application::Quit() {
  // Unlike Engine::Quit, this defers even when no frame is running.
  Engine::RequestQuit();
}

bool Engine::HasQuit() noexcept {
  return s_HasQuit;
}

bool Engine::IsBusy() noexcept {
  return World::Get().IsBusy();
}

void Engine::Reset() {
  World& world = World::Get();
  if (world.IsBusy()) {
    Console::Write(ELogLevel::Error, "The engine cannot be reset from inside a frame or a callback; ignored");
    return;
  }
  // The world goes first, while the resources and registries its objects may use are still in
  // place.
  world.Reset();
  Resources::Clear();
  ScriptTypes::Reset();
  RenderPass::ResetRasterizer();
  Shader::ResetRegistry();
  UI::RegisterScriptTypes();
  UI::EventDispatcher::ResetState();
  // Clearing comes before the audio clip, material and sprite readers register again, so that it
  // does not take them away.
  DataAssetReaders::Clear();
  AudioClipReader::Register();
  MaterialReader::Register();
  AudioSource::ResetRegistry();
  AudioListener::ResetState();
  UI::RegisterSpriteReader();
  Time::Reset();
  // A fixed seed makes the random sequence after each reset start the same.
  Random::Seed(Random::c_DefaultSeed);
  Random::ClearQueued();
  Physics::Reset();
  Contacts::Reset();
  GUI::Reset();
  Gizmos::Reset();
  MainThread::DropPending();
  s_QuitRequested = false;
  s_HasQuit = false;
}

}  // namespace Platform
