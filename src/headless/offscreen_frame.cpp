// SPDX-License-Identifier: MIT
// The OSMesa context and its buffer for OffscreenFrames.
#include "headless/offscreen_frame.h"

#include <GL/gl.h>
#include <GL/osmesa.h>

#include "render/gl_array_frame.h"
#include "session/saver_session.h"

namespace purunimo {

// Draws a saver session into a memory buffer through OSMesa and hands each frame out as RGB.
// Create binds the context to the buffer before the session's layout, because GL calls go to the
// thread's current context. The buffer must keep its size and place while bound, so State owns
// both and destroys the context before the buffer goes.
struct OffscreenFrames::State {
  State(const Settings& settings, int w, int h)
      : width(w),
        height(h),
        buffer(size_t(w) * size_t(h) * 4),
        session(SaverSession::Loaded(SetupFrom(settings))) {}
  ~State() {
    if (context) OSMesaDestroyContext(context);
  }
  int width, height;
  std::vector<uint8_t> buffer;  // RGBA, row 0 at the top
  OSMesaContext context = nullptr;
  SaverSession session;
  ArrayGlCalls gl;
};

namespace {

// Nothing ends a picture; the swap waits for the picture to be finished in the buffer.
struct FinishingHost {
  void PumpMessages() {}
  bool MessagePoint() { return true; }
  void Swap() { glFinish(); }
};

}  // namespace

std::unique_ptr<OffscreenFrames> OffscreenFrames::Create(const Settings& settings, int width,
                                                         int height, std::string* error) {
  auto state = std::make_unique<State>(settings, width, height);
  state->context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
  if (!state->context) {
    *error = "no offscreen GL context";
    // Dropping state here runs its destructor, which skips a null context and, on the later
    // failure, destroys the one already made.
    return nullptr;
  }
  if (!OSMesaMakeCurrent(state->context, state->buffer.data(), GL_UNSIGNED_BYTE, width, height)) {
    *error = "cannot bind the offscreen buffer";
    return nullptr;
  }
  // Acts on the current context, so it has to follow the binding. With row 0 at the top, Picture
  // can copy the rows without flipping them.
  OSMesaPixelStore(OSMESA_Y_UP, 0);
  state->session.Layout(state->gl, {width, height, {}});
  return std::unique_ptr<OffscreenFrames>(new OffscreenFrames(std::move(state)));
}

OffscreenFrames::OffscreenFrames(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defaulted here, where State is complete, as unique_ptr needs to delete it.
OffscreenFrames::~OffscreenFrames() = default;

void OffscreenFrames::StartAt(int32_t T) { state_->session.StartAt(T); }

RgbImage OffscreenFrames::Render() {
  FinishingHost host;
  // Redraw leaves the clock where it is, unlike Frame in RenderNext.
  state_->session.Redraw(host, state_->gl);
  return Picture();
}

RgbImage OffscreenFrames::RenderNext() {
  FinishingHost host;
  state_->session.Frame(host, state_->gl);
  return Picture();
}

RgbImage OffscreenFrames::Picture() const {
  RgbImage image{state_->width, state_->height, {}};
  image.pixels.reserve(size_t(image.width) * size_t(image.height) * 3);
  for (size_t i = 0; i < state_->buffer.size(); i += 4) {
    // The end is exclusive: bytes i to i + 2 are copied and alpha is dropped, so the second pixel
    // takes bytes 4, 5 and 6.
    image.pixels.insert(image.pixels.end(), &state_->buffer[i], &state_->buffer[i + 3]);
  }
  return image;
}

}  // namespace purunimo
