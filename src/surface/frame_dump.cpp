// Builds a saver's surface state the way the saver window does at load, computes one
// frame and writes its call stream.
#include "surface/frame_dump.h"

#include "surface/hex_float.h"
#include "surface/surface.h"

namespace purunimo {
namespace {

class TextSink {
 public:
  explicit TextSink(std::string& out) : out_(out) {}
  void Colour(float r, float g, float b) { Line('c', r, g, b); }
  void Vertex(float x, float y, float z) {
    Line('v', x, y, z);
    ++vertices_;
  }
  long long Vertices() const { return vertices_; }

 private:
  void Line(char kind, float a, float b, float c) {
    out_ += kind;
    for (float f : {a, b, c}) {
      out_ += ' ';
      out_ += FormatHexFloat(f);
    }
    out_ += '\n';
  }
  std::string& out_;
  long long vertices_ = 0;
};

}  // namespace

std::string DumpFrame(const FrameDumpSettings& settings) {
  auto surface = Surface::Create();
  surface->LoadTables();
  // The saver window turns hundredths into radii in single precision.
  surface->SetUp(settings.lumpSize[0] / 100.0f, settings.lumpSize[1] / 100.0f,
                 settings.lumpSize[2] / 100.0f, settings.colorTone, settings.gridSize);
  surface->InitGrid();

  std::string out;
  const ViewRotation view = ViewAngles(settings.time);
  out += "view " + FormatHexFloat(view.aboutY) + " " + FormatHexFloat(view.aboutX) + "\n";
  surface->ComputeFrame(settings.time);
  TextSink sink(out);
  surface->PolygonisingPass(sink);
  out += "triangles " + std::to_string(sink.Vertices() / 3) + "\n";
  return out;
}

}  // namespace purunimo
