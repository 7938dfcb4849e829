// SPDX-License-Identifier: MIT
// The saver's frame loop (MainLoop) and its animation clock, independent of the window
// that hosts them; the step is the saver session's, handed in when the loop runs.
#pragma once

#include <concepts>
#include <cstdint>

namespace purunimo {

// TimeCounter plus one step. At the 32-bit limit the counter wraps around (two's complement)
// instead of failing: the animation jumps once, to the far end of its time range, and runs
// on smoothly from there.
inline int32_t AdvanceTime(int32_t timeCounter, int16_t renderSpeed) {
  return static_cast<int32_t>(static_cast<uint32_t>(timeCounter) +
                              static_cast<uint32_t>(static_cast<int32_t>(renderSpeed)));
}

// What the loop calls each turn (the saver session, on behalf of its host): PumpMessages()
// lets the host handle its pending input (it may call Stop()); DrawFrame(T) draws one frame
// and returns false when the saver ended inside it.
template <class H>
concept FrameLoopTurns = requires(H& host, int32_t t) {
  host.PumpMessages();
  { host.DrawFrame(t) } -> std::convertible_to<bool>;
};

class FrameLoop {
 public:
  // MainLoop: runs frames until Stop(). A call while the loop already runs (a second
  // activation) returns at once, so loops never nest.
  template <FrameLoopTurns H>
  void Run(H& host, int16_t renderSpeed) {
    if (looping_) return;
    looping_ = true;
    Running = true;
    while (Running) {
      Step(renderSpeed);
      host.PumpMessages();
      if (!Running) break;  // ended or closed at the message point: draw nothing more
      if (!host.DrawFrame(TimeCounter)) break;
    }
    looping_ = false;
  }

  // The time of the next frame, stepped to.
  int32_t Step(int16_t renderSpeed) { return TimeCounter = AdvanceTime(TimeCounter, renderSpeed); }
  void Stop() { Running = false; }
  bool Looping() const { return looping_; }

  bool Running = false;
  int32_t TimeCounter = 0;

 private:
  bool looping_ = false;
};

}  // namespace purunimo
