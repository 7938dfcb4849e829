// SPDX-License-Identifier: MIT
// Writers for the picture formats the Windows resource compiler embeds: BMP, ICO and CUR.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace purunimo::assetgen {

// 24-bit, bottom-up, uncompressed; rows padded to four bytes.
std::vector<uint8_t> EncodeBmp24(const RgbPicture& picture);

// One 32-bit image per picture (alpha plus the AND mask older systems use).
std::vector<uint8_t> EncodeIco32(const std::vector<RgbaPicture>& pictures);

// One two-colour image; `black` and `white` pixels are opaque, the rest transparent.
struct MonoCursor {
  int width = 32;
  int height = 32;
  int hotX = 0;
  int hotY = 0;
  std::vector<uint8_t> opaque;  // width * height, top row first
  std::vector<uint8_t> white;   // width * height, 1 = white, 0 = black (where opaque)
};
std::vector<uint8_t> EncodeCur(const MonoCursor& cursor);

// Replaces the file as a whole; returns false (leaving any old file alone) on failure.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace purunimo::assetgen
