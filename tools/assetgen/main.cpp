// SPDX-License-Identifier: MIT
// assetgen: writes every picture of the screen saver into the given folder.
//   assetgen [--time T] [--tone N] [--grid N] [--preview-only] OUTDIR
// The options change only the preview frame and exist for choosing it; tools/make-assets
// runs the generator without them, which reproduces the committed files byte for byte.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "headless/png_file.h"
#include "pictures.h"

using namespace purunimo::assetgen;

namespace {

// Succeeds when the whole text is one decimal number within min and max, both inclusive. The end
// check turns down trailing characters, so "12x" fails although from_chars reads 12 from it. *out
// may already be overwritten when the range test fails, so use it only after true.
bool ParseInt(const char* text, long min, long max, long* out) {
  std::string_view s(text);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && end == s.data() + s.size() && *out >= min && *out <= max;
}

// Returns the exit status for a bad command line, 2, so that main can return the call itself; a
// failed render or write gives 1.
int Usage() {
  std::fprintf(stderr,
               "usage: assetgen [--time T] [--tone 0-2] [--grid 1-50] [--preview-only] OUTDIR\n");
  return 2;
}

// The folder must already exist: nothing here creates it, and opening the temporary file in it
// would fail.
bool Write(const std::string& dir, const char* name, const std::vector<uint8_t>& bytes) {
  std::string path = dir + "/" + name;
  if (WriteFileBytes(path, bytes)) return true;
  std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
  return false;
}

// Flattens the pixels into r, g, b bytes, top row first; size 192 gives 192 * 192 * 3 = 110592
// bytes.
bool WriteWebIcon(const std::string& dir, int size) {
  const RgbPicture icon = PaintWebIcon(size);
  purunimo::RgbImage image{icon.width, icon.height, {}};
  for (const Rgb& p : icon.pixels) image.pixels.insert(image.pixels.end(), {p.r, p.g, p.b});
  const std::string path = dir + "/web_icon_" + std::to_string(size) + ".png";
  std::string error;
  if (purunimo::WritePng(path, image, &error)) return true;
  std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  PreviewScene scene;
  bool previewOnly = false;
  std::string outDir;
  for (int i = 1; i < argc; ++i) {
    long value = 0;
    // Steps i onto the option's value, so the loop's own ++i then moves past it. A negative number
    // after --time is therefore taken here and never reaches the test for a leading '-'.
    auto next = [&](long min, long max) {
      return i + 1 < argc && ParseInt(argv[++i], min, max, &value);
    };
    if (!std::strcmp(argv[i], "--time")) {
      if (!next(INT32_MIN, INT32_MAX)) return Usage();
      scene.time = int32_t(value);
    } else if (!std::strcmp(argv[i], "--tone")) {
      if (!next(0, 2)) return Usage();
      scene.colorTone = int16_t(value);
    } else if (!std::strcmp(argv[i], "--grid")) {
      if (!next(1, 50)) return Usage();
      scene.gridSize = int32_t(value);
    } else if (!std::strcmp(argv[i], "--preview-only")) {
      // Must be matched before the next branch, which rejects whatever else starts with '-' as
      // well as a second folder.
      previewOnly = true;
    } else if (argv[i][0] == '-' || !outDir.empty()) {
      return Usage();
    } else {
      outDir = argv[i];
    }
  }
  if (outDir.empty()) return Usage();

  std::string error;
  // Rendered before anything is written, so a failure here leaves the folder untouched.
  std::optional<RgbPicture> preview = RenderPreview(scene, &error);
  if (!preview) {
    std::fprintf(stderr, "assetgen: preview: %s\n", error.c_str());
    return 1;
  }
  bool ok = Write(outDir, "preview.bmp", EncodeBmp24(*preview));
  if (previewOnly) return ok ? 0 : 1;

  // &= does not short-circuit: after one failed write the remaining files are still attempted, and
  // the failure shows in the exit status.
  ok &= Write(outDir, "purunimo.ico", EncodeIco32({PaintIcon(32), PaintIcon(16)}));
  const std::pair<const char*, ButtonLook> buttons[] = {
      {"btn_normal.bmp", ButtonLook::Normal},
      {"btn_highlight.bmp", ButtonLook::HighLight},
      {"btn_highlightselect.bmp", ButtonLook::HighLightSelect},
      {"btn_selected.bmp", ButtonLook::Selected},
      {"btn_pressed.bmp", ButtonLook::Pressed},
      {"btn_disable.bmp", ButtonLook::Disable},
  };
  for (const auto& [name, look] : buttons)
    ok &= Write(outDir, name, EncodeBmp24(PaintButton(look)));
  ok &= Write(outDir, "mark_off.bmp", EncodeBmp24(PaintMark(false)));
  ok &= Write(outDir, "mark_on.bmp", EncodeBmp24(PaintMark(true)));
  ok &= Write(outDir, "hand.cur", EncodeCur(PaintHandCursor()));
  ok &= Write(outDir, "strip.bmp", EncodeBmp24(PaintStrip()));
  for (int size : {192, 512}) ok &= WriteWebIcon(outDir, size);
  return ok ? 0 : 1;
}
