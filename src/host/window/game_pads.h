// Game controllers through SDL's GameController API (its mapping database, with
// SDL_GAMECONTROLLERCONFIG and SDL_GAMECONTROLLERCONFIG_FILE honoured): pads are taken up and
// let go as they are plugged in and pulled out, and their buttons, the left stick's
// directions and the triggers become control changes. Main thread only, as all of SDL.
#pragma once
#include <SDL.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "host/input/pad_controls.h"
#include "host/input/stick_axis.h"

namespace host {

struct PadChange {
  int32_t pad = 0;  // SDL's instance id of the pad
  PadControl control = PadControl::A;
  bool down = false;
};

class GamePads {
 public:
  GamePads() = default;
  ~GamePads();
  GamePads(const GamePads&) = delete;
  GamePads& operator=(const GamePads&) = delete;

  // Starts SDL's game controller support; the reason when it cannot be (the game then runs
  // without pads). `verbose`: say which pads come and go.
  std::string open(bool verbose);
  // The control changes of one SDL event; false when it is no game controller event. A pad
  // pulled out lets go of every control it held.
  bool take(const SDL_Event& event, std::vector<PadChange>& changes);
  size_t connected() const { return pads_.size(); }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    std::array<bool, kPadControls> down{};
    StickAxis stickX, stickY, leftTrigger, rightTrigger;
  };
  void add(int deviceIndex);
  void remove(int32_t pad, std::vector<PadChange>& changes);
  static void set(int32_t id, Pad& pad, PadControl control, bool down,
                  std::vector<PadChange>& changes);
  static void moveAxis(int32_t id, Pad& pad, uint8_t axis, int16_t value,
                       std::vector<PadChange>& changes);

  bool open_ = false, verbose_ = false;
  std::map<int32_t, Pad> pads_;
};

}  // namespace host
