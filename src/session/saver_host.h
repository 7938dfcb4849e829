// SPDX-License-Identifier: MIT
// The host contract: everything a front end does to host the saver session, and everything
// the session does for it. A host does nothing else with the session, and never sets up the
// drawing layer itself.
//
// What a host does:
//   1. Makes the session from its settings: SaverSession::Loaded(setup), or the load steps
//      in its own order (LoadTables, then InitGL once its GL context is current: the Windows
//      saver creates the context between the two).
//   2. With its GL context current, tells the session its layout in one call,
//      Layout(gl, {width, height, monitors}): at first, and again whenever the drawable's
//      size or its monitors (outputs) change. Between frames, or at a message point.
//   3. Drives the frames: Run(host, gl) where the host has a loop of its own (it returns
//      once Stop is called), Frame(host, gl) once per callback of a host that is driven,
//      Redraw(host, gl) for a still.
//   4. Provides the calls of SaverHost below, and SurfacePerOutputHost's where each output
//      has a surface of its own.
//
// What the session does for it:
//   - Sets its fixed GL state and reads which buffers the drawable has (through the drawing
//     layer's SetFixedState), once: in InitGL, or at the first Layout.
//   - Decides the viewports from the layout: none or one monitor, and the drawable is the
//     viewport, projected at once, outside the frames; several, and each frame projects
//     each monitor's viewport in its own proportions. A host with a surface per output has
//     each viewport in its own surface's coordinates, and every frame enters each surface.
//   - Steps its clock, draws each frame (the next one prepared while the renderer draws),
//     calls the host's message point and swap, and does not show a frame whose layout
//     changed at its message point: the next frame is drawn in the new layout.
#pragma once

#include <concepts>
#include <cstddef>
#include <span>

#include "session/projection.h"

namespace purunimo {

// PumpMessages: between frames, the host's pending input and any wait for the frame's time;
// it may end the session (Stop) or tell a new layout. MessagePoint: inside a frame, once its
// batch is sent; false when the saver is over, and then the frame is not shown. Swap: shows
// the finished frame.
template <class H>
concept SaverHost = requires(H& host) {
  host.PumpMessages();
  { host.MessagePoint() } -> std::convertible_to<bool>;
  host.Swap();
};

// What the per-viewport step found: the viewport's surface cannot be drawn now; it is the
// surface the frame drew into last (a window over several outputs); or it is another one,
// now current, which the frame clears before drawing into it.
enum class SurfaceEntry { kSkip, kSame, kNew };

// A host with one surface per output: before each viewport of a frame, the session asks it
// to make that viewport's surface current (EnterSurface, the viewport's index in the
// layout's monitors). The host's Swap shows every surface.
template <class H>
concept SurfacePerOutputHost = SaverHost<H> && requires(H& host, std::size_t index) {
  { host.EnterSurface(index) } -> std::same_as<SurfaceEntry>;
};

// What a host tells in Layout: the drawable's size in pixels and the monitors (outputs) it
// shows, each a rectangle in GL's window coordinates (origin bottom left). None or one
// monitor: the whole drawable shows the picture.
struct DrawableLayout {
  int width = 0, height = 0;
  std::span<const Viewport> monitors;
};

}  // namespace purunimo
