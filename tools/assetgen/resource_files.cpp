// SPDX-License-Identifier: MIT
// Byte-exact encoders for BMP, ICO and CUR, all little-endian with bottom-up bitmaps.
#include "resource_files.h"

#include <cstdio>
#include <memory>

namespace purunimo::assetgen {
namespace {

class ByteSink {
 public:
  void U8(uint32_t v) { bytes_.push_back(uint8_t(v)); }
  void U16(uint32_t v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(uint32_t v) {
    U16(v);
    U16(v >> 16);
  }
  // Pads what was written since `start` to a multiple of four bytes.
  void PadFrom(size_t start) {
    while ((bytes_.size() - start) % 4 != 0) U8(0);
  }
  size_t Size() const { return bytes_.size(); }
  void Append(const std::vector<uint8_t>& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
  }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

int MaskRowBytes(int width) { return (width + 31) / 32 * 4; }

void InfoHeader(ByteSink& out, int width, int height, int bitCount, uint32_t imageSize) {
  out.U32(40);
  out.U32(uint32_t(width));
  out.U32(uint32_t(height));
  out.U16(1);
  out.U16(uint32_t(bitCount));
  out.U32(0);  // BI_RGB
  out.U32(imageSize);
  out.U32(0);
  out.U32(0);
  out.U32(0);
  out.U32(0);
}

// One bit per pixel, rows bottom-up and padded to four bytes; used for AND masks and
// for the XOR plane of a two-colour cursor.
void BitPlane(ByteSink& out, int width, int height, auto isSet) {
  for (int y = height - 1; y >= 0; --y) {
    const size_t rowStart = out.Size();
    for (int x0 = 0; x0 < width; x0 += 8) {
      uint32_t byte = 0;
      for (int bit = 0; bit < 8 && x0 + bit < width; ++bit) {
        if (isSet(x0 + bit, y)) byte |= 0x80u >> bit;
      }
      out.U8(byte);
    }
    out.PadFrom(rowStart);
  }
}

std::vector<uint8_t> IcoImage(const RgbaPicture& p) {
  ByteSink out;
  uint32_t xorSize = uint32_t(p.width) * p.height * 4;
  uint32_t andSize = uint32_t(MaskRowBytes(p.width)) * p.height;
  InfoHeader(out, p.width, p.height * 2, 32, xorSize + andSize);
  for (int y = p.height - 1; y >= 0; --y) {
    for (int x = 0; x < p.width; ++x) {
      const Rgba& c = p.At(x, y);
      out.U8(c.b);
      out.U8(c.g);
      out.U8(c.r);
      out.U8(c.a);
    }
  }
  BitPlane(out, p.width, p.height, [&](int x, int y) { return p.At(x, y).a == 0; });
  return out.Take();
}

}  // namespace

std::vector<uint8_t> EncodeBmp24(const RgbPicture& p) {
  const uint32_t rowBytes = (uint32_t(p.width) * 3 + 3) / 4 * 4;
  const uint32_t imageSize = rowBytes * p.height;
  ByteSink out;
  out.U8('B');
  out.U8('M');
  out.U32(14 + 40 + imageSize);
  out.U32(0);
  out.U32(14 + 40);
  InfoHeader(out, p.width, p.height, 24, imageSize);
  for (int y = p.height - 1; y >= 0; --y) {
    const size_t rowStart = out.Size();
    for (int x = 0; x < p.width; ++x) {
      const Rgb& c = p.At(x, y);
      out.U8(c.b);
      out.U8(c.g);
      out.U8(c.r);
    }
    out.PadFrom(rowStart);
  }
  return out.Take();
}

std::vector<uint8_t> EncodeIco32(const std::vector<RgbaPicture>& pictures) {
  std::vector<std::vector<uint8_t>> images;
  for (const auto& p : pictures) images.push_back(IcoImage(p));
  ByteSink out;
  out.U16(0);
  out.U16(1);  // icon
  out.U16(uint32_t(images.size()));
  uint32_t offset = 6 + 16 * uint32_t(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    out.U8(uint32_t(pictures[i].width & 0xFF));  // 256 would be stored as 0
    out.U8(uint32_t(pictures[i].height & 0xFF));
    out.U8(0);  // no palette
    out.U8(0);
    out.U16(1);   // planes
    out.U16(32);  // bits per pixel
    out.U32(uint32_t(images[i].size()));
    out.U32(offset);
    offset += uint32_t(images[i].size());
  }
  for (const auto& image : images) out.Append(image);
  return out.Take();
}

std::vector<uint8_t> EncodeCur(const MonoCursor& c) {
  ByteSink image;
  const uint32_t planeSize = uint32_t(MaskRowBytes(c.width)) * c.height;
  InfoHeader(image, c.width, c.height * 2, 1, planeSize * 2);
  image.U32(0x00000000);  // palette entry 0: black
  image.U32(0x00FFFFFF);  // palette entry 1: white
  auto index = [&](int x, int y) { return size_t(y) * c.width + x; };
  // XOR plane: white pixels set, black and transparent pixels clear.
  BitPlane(image, c.width, c.height,
           [&](int x, int y) { return c.opaque[index(x, y)] && c.white[index(x, y)]; });
  BitPlane(image, c.width, c.height, [&](int x, int y) { return !c.opaque[index(x, y)]; });
  std::vector<uint8_t> bytes = image.Take();

  ByteSink out;
  out.U16(0);
  out.U16(2);  // cursor
  out.U16(1);
  out.U8(uint32_t(c.width));
  out.U8(uint32_t(c.height));
  out.U8(2);  // colours
  out.U8(0);
  out.U16(uint32_t(c.hotX));
  out.U16(uint32_t(c.hotY));
  out.U32(uint32_t(bytes.size()));
  out.U32(6 + 16);
  out.Append(bytes);
  return out.Take();
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Written beside the target and renamed over it, so a failed run never leaves a
  // truncated picture for the resource compiler to embed.
  const std::string temporary = path + ".tmp";
  {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(temporary.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
                   std::fflush(file.get()) == 0;
    if (!written || std::fclose(file.release()) != 0) {
      file.reset();
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace purunimo::assetgen
