// SDL game controllers: hot-plug, buttons, stick and triggers.
#include "host/window/game_pads.h"

#include "host/outputs/messages.h"

namespace host {
namespace {

// Button events are cast straight from SDL's number to PadControl, so both enumerations must run
// in the same order; the first button, the last direction button and the count are checked here.
static_assert(static_cast<int>(PadControl::A) == SDL_CONTROLLER_BUTTON_A);
static_assert(static_cast<int>(PadControl::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(kPadButtons == SDL_CONTROLLER_BUTTON_MAX);

// The two controls of an axis, for its directions -1 and +1.
struct AxisControls {
  PadControl negative, positive;
};

}  // namespace

// Controllers are closed while the subsystem still runs. The quit pairs with a successful open()
// only: after a failed start open_ is still false.
GamePads::~GamePads() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
  if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::string GamePads::open(bool verbose) {
  verbose_ = verbose;
  // The window decides itself what a pad may do in the background: nothing.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    return std::string("no game controllers: ") + SDL_GetError();
  open_ = true;
  // The pads already connected arrive as SDL_CONTROLLERDEVICEADDED events.
  return "";
}

void GamePads::add(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  // The device index serves only to open the pad; later events name it by instance id, which is
  // therefore the map's key.
  const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (pads_.count(id)) {
    SDL_GameControllerClose(controller);  // taken up already: SDL counts the opens
    return;
  }
  pads_[id].controller = controller;
  if (verbose_) {
    const char* name = SDL_GameControllerName(controller);
    writeHostMessage(std::string("game controller connected: ") + (name ? name : "(no name)"));
  }
}

void GamePads::remove(int32_t id, std::vector<PadChange>& changes) {
  const auto it = pads_.find(id);
  if (it == pads_.end()) return;
  // Must come before the erase, which takes the down flags along; without these releases a control
  // held at unplugging would stay down for the receiver.
  for (int c = 0; c < kPadControls; ++c)
    if (it->second.down[c]) changes.push_back({id, static_cast<PadControl>(c), false});
  SDL_GameControllerClose(it->second.controller);
  pads_.erase(it);
  if (verbose_) writeHostMessage("game controller removed");
}

void GamePads::set(int32_t id, Pad& pad, PadControl control, bool down,
                   std::vector<PadChange>& changes) {
  bool& isDown = pad.down[static_cast<size_t>(control)];
  // Only a real change is reported, so a repeated press or a release of something not held adds
  // nothing.
  if (isDown == down) return;
  isDown = down;
  changes.push_back({id, control, down});
}

void GamePads::moveAxis(int32_t id, Pad& pad, uint8_t axis, int16_t value,
                        std::vector<PadChange>& changes) {
  StickAxis* stick = nullptr;
  AxisControls controls{};
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      stick = &pad.stickX, controls = {PadControl::StickLeft, PadControl::StickRight};
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's y grows downwards
      stick = &pad.stickY, controls = {PadControl::StickUp, PadControl::StickDown};
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      // A trigger moves one way from rest, so both directions name the same control.
      stick = &pad.leftTrigger, controls = {PadControl::LeftTrigger, PadControl::LeftTrigger};
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      stick = &pad.rightTrigger, controls = {PadControl::RightTrigger, PadControl::RightTrigger};
      break;
    default:
      return;  // the right stick gives nothing
  }
  // The old direction has to be read before take() moves the axis on to the new value.
  const int8_t before = stick->direction(), after = stick->take(value);
  if (before == after) return;
  // A stick thrown from left to right in one event goes from -1 to +1: StickLeft is released
  // first, then StickRight pressed, so the two are never down together.
  if (before != 0) set(id, pad, before < 0 ? controls.negative : controls.positive, false, changes);
  if (after != 0) set(id, pad, after < 0 ? controls.negative : controls.positive, true, changes);
}

bool GamePads::take(const SDL_Event& event, std::vector<PadChange>& changes) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // SDL gives a device index in `which` when a pad is added, but an instance id when it is
      // removed.
      add(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      remove(event.cdevice.which, changes);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto it = pads_.find(event.cbutton.which);
      // A button past the known ones would name some other control or none, so it is dropped. The
      // event still counts as taken, as it does for an unknown pad.
      if (it != pads_.end() && event.cbutton.button < kPadButtons)
        set(it->first, it->second, static_cast<PadControl>(event.cbutton.button),
            event.type == SDL_CONTROLLERBUTTONDOWN, changes);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto it = pads_.find(event.caxis.which);
      if (it != pads_.end())
        moveAxis(it->first, it->second, event.caxis.axis, event.caxis.value, changes);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace host
