// SPDX-License-Identifier: MIT
// What a front end provides to host the saver session, named once: the session asks for
// nothing else, and the drawing layer only draws.
#pragma once

#include <concepts>

namespace purunimo {

// PumpMessages: between frames, the host's pending input and any wait for the frame's time;
// it may end the session (Stop). MessagePoint: inside a frame, once its batch is sent; false
// when the saver is over, and then the frame is not shown. Swap: shows the finished frame.
template <class H>
concept SaverHost = requires(H& host) {
  host.PumpMessages();
  { host.MessagePoint() } -> std::convertible_to<bool>;
  host.Swap();
};

}  // namespace purunimo
