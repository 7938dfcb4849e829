// libpng writes the signature, the header, the first frame's image data and the end; the
// animation's own chunks (acTL, fcTL, fdAT) go through libpng's chunk writer, their frame
// data deflated here with zlib.
#include "headless/png_file.h"

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace purunimo {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

// The frame's rows, each with the Sub filter (smooth shading compresses well with it),
// deflated as one stream.
std::vector<uint8_t> DeflatedRows(const RgbImage& image) {
  const size_t stride = size_t(image.width) * 3;
  std::vector<uint8_t> filtered;
  filtered.reserve((stride + 1) * size_t(image.height));
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = &image.pixels[size_t(y) * stride];
    filtered.push_back(1);
    for (size_t i = 0; i < stride; ++i)
      filtered.push_back(uint8_t(row[i] - (i >= 3 ? row[i - 3] : 0)));
  }
  uLongf size = compressBound(uLong(filtered.size()));
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, filtered.data(), uLong(filtered.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

class PngWriter {
 public:
  PngWriter(const std::filesystem::path& file, std::string* error) : error_(error) {
    file_.reset(std::fopen(file.c_str(), "wb"));
    if (!file_) {
      *error = "cannot write " + file.string();
      return;
    }
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png_) info_ = png_create_info_struct(png_);
    if (!info_) *error = "libpng could not start";
  }
  ~PngWriter() { png_destroy_write_struct(&png_, &info_); }

  bool Ready() const { return info_ != nullptr; }

  // First the header, then between(), then the image's rows, then after(), then the end.
  template <class Between, class After>
  bool Write(const RgbImage& image, Between between, After after) {
    if (setjmp(png_jmpbuf(png_))) {
      *error_ = "libpng failed while writing";
      return false;
    }
    png_init_io(png_, file_.get());
    png_set_IHDR(png_, info_, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png_, info_);
    between(png_);
    for (int y = 0; y < image.height; ++y) {
      png_write_row(png_, &image.pixels[size_t(y) * size_t(image.width) * 3]);
    }
    after(png_);
    png_write_end(png_, nullptr);
    if (std::fflush(file_.get()) != 0 || std::ferror(file_.get())) {
      *error_ = "cannot write the whole file";
      return false;
    }
    return true;
  }

 private:
  std::string* error_;
  std::unique_ptr<std::FILE, FileCloser> file_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

void WriteChunk(png_structp png, const char* name, const std::vector<uint8_t>& data) {
  png_write_chunk(png, reinterpret_cast<png_const_bytep>(name), data.data(), data.size());
}

std::vector<uint8_t> FrameControl(uint32_t sequence, const RgbImage& image, int frameRate) {
  std::vector<uint8_t> data;
  Put32(data, sequence);
  Put32(data, uint32_t(image.width));
  Put32(data, uint32_t(image.height));
  Put32(data, 0);  // x offset
  Put32(data, 0);  // y offset
  Put16(data, 1);  // delay: 1 / frameRate s
  Put16(data, uint16_t(frameRate));
  data.push_back(0);  // dispose: none
  data.push_back(0);  // blend: source
  return data;
}

}  // namespace

bool WritePng(const std::filesystem::path& file, const RgbImage& image, std::string* error) {
  PngWriter writer(file, error);
  return writer.Ready() && writer.Write(
                               image, [](png_structp) {}, [](png_structp) {});
}

bool WriteAnimatedPng(const std::filesystem::path& file, int frameCount,
                      const std::function<RgbImage(int)>& frameAt, int frameRate,
                      std::string* error) {
  if (frameCount < 1) {
    *error = "no frames";
    return false;
  }
  PngWriter writer(file, error);
  if (!writer.Ready()) return false;
  const RgbImage first = frameAt(0);
  uint32_t sequence = 0;
  bool whole = true;
  const bool written = writer.Write(
      first,
      [&](png_structp png) {
        std::vector<uint8_t> animation;
        Put32(animation, uint32_t(frameCount));
        Put32(animation, 0);  // repeat forever
        WriteChunk(png, "acTL", animation);
        WriteChunk(png, "fcTL", FrameControl(sequence++, first, frameRate));
      },
      [&](png_structp png) {
        for (int f = 1; f < frameCount && whole; ++f) {
          const RgbImage frame = frameAt(f);
          const std::vector<uint8_t> rows = DeflatedRows(frame);
          whole = !rows.empty() && frame.width == first.width && frame.height == first.height;
          WriteChunk(png, "fcTL", FrameControl(sequence++, frame, frameRate));
          std::vector<uint8_t> data;
          Put32(data, sequence++);
          data.insert(data.end(), rows.begin(), rows.end());
          WriteChunk(png, "fdAT", data);
        }
      });
  if (written && !whole) *error = "a frame could not be compressed";
  return written && whole;
}

}  // namespace purunimo
