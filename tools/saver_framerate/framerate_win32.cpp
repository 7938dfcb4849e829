// SPDX-License-Identifier: MIT
// Measures frames per second of the saver's own frame sequence (field, polygonising, GL
// calls, swap) in a 1024x768 window, with and without the next frame prepared ahead, next to
// replaying the recorded triangles of the same frames with the same GL calls: the ratio
// shows what the surface engine costs on top of the GL.
//   saver_framerate [N=31] [frames=120]
#include <GL/gl.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/win32/messages.h"
#include "platform/win32/system_calls_win32.h"
#include "render/gl_frame.h"
#include "saver/gl_context_win32.h"
#include "session/frame_drawer.h"
#include "session/saver_session.h"
#include "settings/setting_facts.h"
#include "surface/surface.h"

namespace purunimo {
namespace {

constexpr int kWidth = 1024, kHeight = 768;

struct Op {
  bool colour;
  float x, y, z;
};

struct Recorder {
  std::vector<Op>* ops;
  void Colour(float r, float g, float b) { ops->push_back({true, r, g, b}); }
  void Vertex(float x, float y, float z) { ops->push_back({false, x, y, z}); }
};

double Now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return double(c.QuadPart) / double(f.QuadPart);
}

HWND MakeWindow() {
  WNDCLASSW wc{};
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"PurunimoFramerate";
  RegisterClassW(&wc);
  return CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"framerate", WS_POPUP | WS_VISIBLE, 0,
                         0, kWidth, kHeight, nullptr, nullptr, wc.hInstance, nullptr);
}

// The defaults' speed: frame f of a session started at 0 shows this time.
int32_t TimeOf(int frame) { return (frame + 1) * 100; }

// The saver's host calls on this window: its messages at the message point, its swap.
struct WindowHost {
  HDC dc;
  void PumpMessages() {}
  bool MessagePoint() { return ProcessPendingMessages(); }
  void Swap() { SwapBuffers(dc); }
};

// One frame of the saver's own sequence, timed to the end of its rendering: drawn by a
// session as the saver draws (next frame prepared while GL renders), or straight from the
// surface, computing and drawing in turns.
template <class Draw>
double TimedFrame(HDC dc, Draw draw) {
  WindowHost host{dc};
  OpenGlCalls gl;
  const double start = Now();
  draw(host, gl);
  glFinish();
  return Now() - start;
}

// The same GL calls with the triangles taken from an array.
double ReplayFrame(HDC dc, const std::vector<Op>& stream, int frame) {
  const double start = Now();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -2.5f);
  const ViewRotation view = ViewAngles(TimeOf(frame));
  glRotatef(view.aboutY, 0.0f, 1.0f, 0.0f);
  glRotatef(view.aboutX, 1.0f, 0.0f, 0.0f);
  glBegin(GL_TRIANGLES);
  for (const Op& op : stream) {
    if (op.colour) {
      glColor3f(op.x, op.y, op.z);
    } else {
      glVertex3f(op.x, op.y, op.z);
    }
  }
  glEnd();
  glFlush();
  ProcessPendingMessages();
  SwapBuffers(dc);
  glFinish();
  return Now() - start;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The settings' defaults on a lattice of n cells per axis.
Settings Defaults(int n) {
  Settings settings = kDefaultSettings;
  settings.GridSize = int16_t(n);
  return settings;
}

// A surface loaded as the saver session loads it from these settings.
std::unique_ptr<Surface> MakeSurface(const Settings& settings) {
  auto surface = Surface::Create();
  surface->LoadTables();
  const SessionSetup setup = SetupFrom(settings);
  surface->SetUp(setup.radii[0], setup.radii[1], setup.radii[2], setup.tone, setup.grid);
  surface->InitGrid();
  return surface;
}

int Run(int n, int frames) {
  HWND window = MakeWindow();
  if (!window) return 1;
  HDC dc = GetDC(window);
  GlContext context;
  if (!CreateGLContext(dc, context, PlatformSystemCalls()) || !context.Alive()) {
    std::fprintf(stderr, "no GL context\n");
    return 1;
  }
  const Settings settings = Defaults(n);
  auto surface = MakeSurface(settings);
  auto inTurnsSurface = MakeSurface(settings);
  SaverSession session = SaverSession::Loaded(SetupFrom(settings));
  // The fixed state and the projection, as the saver window's load and activation set them.
  OpenGlCalls setUp;
  session.Layout(setUp, {kWidth, kHeight, {}});

  std::vector<std::vector<Op>> streams(static_cast<size_t>(frames));
  size_t vertices = 0;
  const double cpuStart = Now();
  for (int f = 0; f < frames; ++f) {
    surface->ComputeFrame(TimeOf(f));
    Recorder recorder{&streams[size_t(f)]};
    surface->PolygonisingPass(recorder);
  }
  const double cpu = Now() - cpuStart;
  for (const auto& s : streams) {
    for (const Op& op : s) vertices += op.colour ? 0 : 1;
  }

  // The three kinds take turns frame by frame, so a busy neighbour slows them alike; the
  // median frame time of each kind is its figure.
  std::vector<double> saver, inTurns, replay;
  for (int round = 0; round < 3; ++round) {
    session.StartAt(0);
    for (int f = 0; f < frames; ++f) {
      saver.push_back(TimedFrame(dc, [&](auto& host, auto& gl) { session.Frame(host, gl); }));
      inTurns.push_back(TimedFrame(
          dc, [&](auto& host, auto& gl) { DrawFrame(host, gl, *inTurnsSurface, TimeOf(f)); }));
      replay.push_back(ReplayFrame(dc, streams[size_t(f)], f));
    }
  }
  const double saverFps = 1.0 / Median(saver), inTurnsFps = 1.0 / Median(inTurns);
  const double replayFps = 1.0 / Median(replay);
  std::printf("N=%d frames=%d triangles/frame=%.0f surface-only=%.2f ms/frame\n", n, frames,
              double(vertices) / 3.0 / frames, 1000.0 * cpu / frames);
  std::printf(
      "prebuilt arrays %.1f fps; saver %.1f fps (%.1f%%); not prepared ahead %.1f fps (%.1f%%)\n",
      replayFps, saverFps, 100.0 * saverFps / replayFps, inTurnsFps,
      100.0 * inTurnsFps / replayFps);
  context.Delete();
  DestroyWindow(window);
  return 0;
}

}  // namespace
}  // namespace purunimo

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 31;
  const int frames = argc > 2 ? std::atoi(argv[2]) : 120;
  if (n < 1 || n > 50 || frames < 1) {
    std::fprintf(stderr, "usage: saver_framerate [N 1-50] [frames]\n");
    return 2;
  }
  return purunimo::Run(n, frames);
}
