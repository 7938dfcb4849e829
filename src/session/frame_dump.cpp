// SPDX-License-Identifier: MIT
// The frame-dump text written by a graphics layer that a saver session draws into.
#include "session/frame_dump.h"

#include "session/saver_session.h"
#include "surface/hex_float.h"

namespace purunimo {

void FrameDumpGl::BeginTriangles() {
  text_ = "view " + FormatHexFloat(angles_.at(0)) + " " + FormatHexFloat(angles_.at(1)) + "\n";
}

void FrameDumpGl::End() { text_ += "triangles " + std::to_string(vertices_ / 3) + "\n"; }

void FrameDumpGl::Line(char kind, float a, float b, float c) {
  text_ += kind;
  for (float f : {a, b, c}) {
    text_ += ' ';
    text_ += FormatHexFloat(f);
  }
  text_ += '\n';
}

namespace {

// One frame and no more: a message point that ends the saver keeps the session from
// preparing a following frame that nobody would dump.
struct LastFrameHost {
  void PumpMessages() {}
  bool MessagePoint() { return false; }
  void Swap() {}
};

}  // namespace

std::string DumpFrame(const Settings& settings, int32_t T) {
  SaverSession session = SaverSession::Loaded(SetupFrom(settings));
  session.StartAt(T);
  LastFrameHost host;
  FrameDumpGl gl;
  session.Redraw(host, gl);
  return gl.Text();
}

}  // namespace purunimo
