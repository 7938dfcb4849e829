// The 152 x 112 preview still: one frame of the saver's own surface engine, drawn with
// the saver's GL state into an offscreen Mesa context, rendered larger and box-filtered
// down so that the outline is smooth.
#include <GL/gl.h>
#include <GL/osmesa.h>

#include <cmath>
#include <memory>
#include <vector>

#include "pictures.h"
#include "surface/surface.h"

namespace purunimo::assetgen {
namespace {

constexpr int kWidth = 152;
constexpr int kHeight = 112;

struct GlSink {
  void Colour(float r, float g, float b) { glColor3f(r, g, b); }
  void Vertex(float x, float y, float z) { glVertex3f(x, y, z); }
};

struct ContextDeleter {
  void operator()(osmesa_context* c) const { OSMesaDestroyContext(c); }
};
using Context = std::unique_ptr<osmesa_context, ContextDeleter>;

// The fixed state the saver window sets up for the blue tone, then its projection.
void SetUpGl(int width, int height) {
  glClearColor(0, 0, 1, 0);
  glShadeModel(GL_SMOOTH);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glDisable(GL_TEXTURE_2D);
  glPolygonMode(GL_FRONT, GL_FILL);
  glPolygonMode(GL_BACK, GL_FILL);

  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The frustum of a 45-degree vertical field of view, as gluPerspective builds it.
  const double zNear = 1.0, zFar = 100.0;
  const double top = zNear * std::tan(45.0 / 2.0 * M_PI / 180.0);
  const double right = top * double(width) / double(height);
  glFrustum(-right, right, -top, top, zNear, zFar);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void DrawFrame(const PreviewScene& scene) {
  auto surface = Surface::Create();
  surface->LoadTables();
  surface->SetUp(scene.lumpSize[0] / 100.0f, scene.lumpSize[1] / 100.0f, scene.lumpSize[2] / 100.0f,
                 scene.colorTone, scene.gridSize);
  surface->InitGrid();

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glTranslatef(0, 0, -2.5f);
  const ViewRotation angles = ViewAngles(scene.time);
  glRotatef(angles.aboutY, 0, 1, 0);
  glRotatef(angles.aboutX, 1, 0, 0);
  surface->ComputeFrame(scene.time);
  GlSink sink;
  glBegin(GL_TRIANGLES);
  surface->PolygonisingPass(sink);
  glEnd();
  glFinish();
}

}  // namespace

std::optional<RgbPicture> RenderPreview(const PreviewScene& scene, std::string* error) {
  const int factor = scene.supersample;
  const int width = kWidth * factor, height = kHeight * factor;
  Context context(OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr));
  if (!context) {
    *error = "no offscreen GL context";
    return std::nullopt;
  }
  std::vector<uint8_t> buffer(size_t(width) * height * 4);
  if (!OSMesaMakeCurrent(context.get(), buffer.data(), GL_UNSIGNED_BYTE, width, height)) {
    *error = "cannot bind the offscreen buffer";
    return std::nullopt;
  }
  OSMesaPixelStore(OSMESA_Y_UP, 0);  // row 0 at the top, as the picture stores it
  SetUpGl(width, height);
  DrawFrame(scene);

  RgbPicture picture(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      unsigned sum[3] = {0, 0, 0};
      for (int sy = 0; sy < factor; ++sy) {
        for (int sx = 0; sx < factor; ++sx) {
          const uint8_t* px = &buffer[(size_t(y * factor + sy) * width + x * factor + sx) * 4];
          for (int c = 0; c < 3; ++c) sum[c] += px[c];
        }
      }
      const double n = factor * factor;
      picture.At(x, y) = {ClampByte(sum[0] / n), ClampByte(sum[1] / n), ClampByte(sum[2] / n)};
    }
  }
  return picture;
}

}  // namespace purunimo::assetgen
