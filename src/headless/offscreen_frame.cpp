// The OSMesa context and its buffer for OffscreenFrames.
#include "headless/offscreen_frame.h"

#include <GL/gl.h>
#include <GL/osmesa.h>

#include "render/gl_frame.h"
#include "render/gl_state.h"
#include "session/saver_session.h"

namespace purunimo {

struct OffscreenFrames::State {
  State(const Settings& settings, int w, int h)
      : width(w),
        height(h),
        buffer(size_t(w) * size_t(h) * 4),
        session(SaverSession::Loaded(settings)) {}
  ~State() {
    if (context) OSMesaDestroyContext(context);
  }
  int width, height;
  std::vector<uint8_t> buffer;  // RGBA, row 0 at the top
  OSMesaContext context = nullptr;
  SaverSession session;
};

std::unique_ptr<OffscreenFrames> OffscreenFrames::Create(const Settings& settings, int width,
                                                         int height, std::string* error,
                                                         std::optional<int16_t> groundTone) {
  auto state = std::make_unique<State>(settings, width, height);
  state->context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
  if (!state->context) {
    *error = "no offscreen GL context";
    return nullptr;
  }
  if (!OSMesaMakeCurrent(state->context, state->buffer.data(), GL_UNSIGNED_BYTE, width, height)) {
    *error = "cannot bind the offscreen buffer";
    return nullptr;
  }
  OSMesaPixelStore(OSMESA_Y_UP, 0);
  const Settings& converted = state->session.Converted();
  SetFixedGlState(groundTone.value_or(converted.ColorTone), converted.Wireframe != 0);
  state->session.Resize(width, height);
  OpenGlCalls projection;
  state->session.Project(projection);
  return std::unique_ptr<OffscreenFrames>(new OffscreenFrames(std::move(state)));
}

OffscreenFrames::OffscreenFrames(std::unique_ptr<State> state) : state_(std::move(state)) {}

OffscreenFrames::~OffscreenFrames() = default;

int32_t OffscreenFrames::NextTime(int32_t T) const { return state_->session.Next(T); }

RgbImage OffscreenFrames::Render(int32_t T) {
  OpenGlFrame gl{[] { return true; }, [] { glFinish(); }};
  state_->session.Draw(gl, T);
  RgbImage image{state_->width, state_->height, {}};
  image.pixels.reserve(size_t(image.width) * size_t(image.height) * 3);
  for (size_t i = 0; i < state_->buffer.size(); i += 4) {
    image.pixels.insert(image.pixels.end(), &state_->buffer[i], &state_->buffer[i + 3]);
  }
  return image;
}

}  // namespace purunimo
