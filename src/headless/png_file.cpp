// SPDX-License-Identifier: MIT
// libpng writes the signature, the header, the first frame's image data and the end; the
// animation's own chunks (acTL, fcTL, fdAT) go through libpng's chunk writer, their frame
// data deflated here with zlib.
#include "headless/png_file.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "headless/picture_output.h"

namespace purunimo {
namespace {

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

// libpng's output goes through these, so a failed write keeps the system's reason.
void WriteBytes(png_structp png, png_bytep data, size_t length) {
  auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, length, file) != length) png_error(png, std::strerror(errno));
}
void FlushBytes(png_structp) {}

class PngWriter {
 public:
  PngWriter(const std::filesystem::path& file, std::string* error)
      : error_(error), file_(file, error), target_(file) {
    if (!file_.Stream()) return;
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, OnError, nullptr);
    if (png_) info_ = png_create_info_struct(png_);
    if (!info_) *error = "libpng could not start";
  }
  ~PngWriter() { png_destroy_write_struct(&png_, &info_); }

  bool Ready() const { return info_ != nullptr; }

  // First the header, then between(), then the image's rows, then after(), then the end, in
  // one pass; a file takes the output's place only once all of it is on the disk.
  template <class Between, class After>
  bool Write(const RgbImage& image, Between between, After after) {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_set_write_fn(png_, file_.Stream(), WriteBytes, FlushBytes);
    png_set_IHDR(png_, info_, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png_, info_);
    between(png_);
    for (int y = 0; y < image.height; ++y) {
      png_write_row(png_, &image.pixels[size_t(y) * size_t(image.width) * 3]);
    }
    after(png_);
    png_write_end(png_, nullptr);
    return true;
  }

  // After a whole Write: the file in the output's place.
  bool Commit() { return file_.Commit(error_); }

 private:
  static void OnError(png_structp png, png_const_charp message) {
    auto* self = static_cast<PngWriter*>(png_get_error_ptr(png));
    *self->error_ = "cannot write " + self->target_.string() + ": " + message;
    png_longjmp(png, 1);
  }

  std::string* error_;
  PictureOutput file_;
  std::filesystem::path target_;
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
  return writer.Ready() &&
         writer.Write(
             image, [](png_structp) {}, [](png_structp) {}) &&
         writer.Commit();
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
  return written && whole && writer.Commit();
}

}  // namespace purunimo
