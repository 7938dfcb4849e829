// SPDX-License-Identifier: MIT
// The committed pictures in assets/: the formats the resource compiler embeds, the sizes
// and the few colours the program relies on (the preview's blue ground, the button
// pictures' orientation, the strip's ends, the cursor's hot spot).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty vector, because the iterator over a failed stream
// equals the end iterator at once. Callers therefore check the size before they index.
Bytes ReadAsset(const std::string& name) {
  std::ifstream file(PURUNIMO_TEST_DATA "/../../assets/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

// Little-endian, low byte first: the bytes 36 02 read as 0x0236, which is 566. at() throws on a
// short file instead of reading past its end.
uint32_t U16(const Bytes& b, size_t at) { return b.at(at) | b.at(at + 1) << 8; }
// The upper half is already unsigned when it is shifted, so a set top bit does not overflow a
// signed int.
uint32_t U32(const Bytes& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

struct Colour {
  int r, g, b;
};

// A 24-bit bottom-up BMP, read just far enough to check it and fetch pixels.
struct Bmp {
  Bytes bytes;
  int width = 0, height = 0;
  uint32_t pixelOffset = 0;

  Colour At(int x, int y) const {  // y = 0 is the top row
    // Stored rows are padded to a multiple of four bytes: the 563-pixel strip needs 1689 bytes a
    // row and takes 1692.
    size_t row = size_t(width * 3 + 3) / 4 * 4;
    // The file stores the bottom row first, so y = 0 is looked up in the last stored row.
    size_t at = pixelOffset + row * size_t(height - 1 - y) + size_t(x) * 3;
    // Each pixel is stored as blue, green, red.
    return {bytes.at(at + 2), bytes.at(at + 1), bytes.at(at)};
  }
};

::testing::AssertionResult LoadBmp(const std::string& name, Bmp* bmp) {
  bmp->bytes = ReadAsset(name);
  const Bytes& b = bmp->bytes;
  // 54 bytes are the 14-byte file header and the 40-byte info header. With that many present, the
  // fixed offsets read below are all in range.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
    return ::testing::AssertionFailure() << name << " is missing or not a BMP";
  }
  bmp->width = int32_t(U32(b, 18));
  bmp->height = int32_t(U32(b, 22));  // positive: bottom-up
  bmp->pixelOffset = U32(b, 10);
  size_t row = size_t(bmp->width * 3 + 3) / 4 * 4;
  // Wants a 40-byte info header, 24 bits a pixel, no compression, and a file that ends exactly
  // with its last row. A 12 x 12 picture has 36-byte rows, so with pixels at offset 54 it must be
  // 54 + 432 = 486 bytes long. The height is tested for being positive before it enters the
  // product.
  if (U32(b, 14) != 40 || U16(b, 28) != 24 || U32(b, 30) != 0 || bmp->height <= 0 ||
      U32(b, 2) != b.size() || bmp->pixelOffset + row * bmp->height != b.size()) {
    return ::testing::AssertionFailure() << name << " is not a plain 24-bit bottom-up BMP";
  }
  return ::testing::AssertionSuccess();
}

// The tolerance applies to each channel on its own, and 0 demands the exact colour. EXPECT lets
// all three channels report.
void ExpectNear(Colour actual, Colour expected, int tolerance, const char* what) {
  EXPECT_LE(std::abs(actual.r - expected.r), tolerance) << what << " red " << actual.r;
  EXPECT_LE(std::abs(actual.g - expected.g), tolerance) << what << " green " << actual.g;
  EXPECT_LE(std::abs(actual.b - expected.b), tolerance) << what << " blue " << actual.b;
}

TEST(AssetsTest, BitmapsHaveTheirSizes) {
  struct Case {
    const char* file;
    int width, height;
  };
  const Case cases[] = {
      {"preview.bmp", 152, 112},
      {"strip.bmp", 563, 21},
      {"mark_off.bmp", 12, 12},
      {"mark_on.bmp", 12, 12},
      {"btn_normal.bmp", 64, 25},
      {"btn_highlight.bmp", 64, 25},
      {"btn_highlightselect.bmp", 64, 25},
      {"btn_selected.bmp", 64, 25},
      {"btn_pressed.bmp", 64, 25},
      {"btn_disable.bmp", 64, 25},
  };
  for (const Case& c : cases) {
    Bmp bmp;
    ASSERT_TRUE(LoadBmp(c.file, &bmp));
    EXPECT_EQ(bmp.width, c.width) << c.file;
    EXPECT_EQ(bmp.height, c.height) << c.file;
  }
}

TEST(AssetsTest, PreviewShowsLumpsOnPureBlue) {
  Bmp bmp;
  ASSERT_TRUE(LoadBmp("preview.bmp", &bmp));
  // The corners of a 152 x 112 picture end at 151 and 111. Only the first pair spells out its
  // type; the others take it from there.
  for (auto [x, y] : {std::pair{0, 0}, {151, 0}, {0, 111}, {151, 111}}) {
    Colour c = bmp.At(x, y);
    EXPECT_TRUE(c.r == 0 && c.g == 0 && c.b == 255) << "corner " << x << "," << y;
  }
  Colour centre = bmp.At(76, 56);
  EXPECT_FALSE(centre.r == 0 && centre.g == 0 && centre.b == 255);
}

TEST(AssetsTest, ButtonPicturesKeepTheirColoursTheRightWayUp) {
  Bmp highlight, select, normal, pressed;
  ASSERT_TRUE(LoadBmp("btn_highlight.bmp", &highlight));
  ASSERT_TRUE(LoadBmp("btn_highlightselect.bmp", &select));
  // The two files must match byte for byte, so the glow checks on one hold for the other too.
  EXPECT_EQ(highlight.bytes, select.bytes);
  // The warm glow: pale yellow under the top edge, deep orange over the bottom one.
  ExpectNear(highlight.At(32, 1), {255, 240, 207}, 8, "highlight top");
  // Rows 1 and 23 mirror each other in a picture 25 pixels high, so a flipped file would swap the
  // two colours and fail both checks.
  ExpectNear(highlight.At(32, 23), {229, 151, 0}, 8, "highlight bottom");

  ASSERT_TRUE(LoadBmp("btn_normal.bmp", &normal));
  ExpectNear(normal.At(32, 0), {0, 60, 116}, 0, "normal frame");
  ExpectNear(normal.At(32, 23), {214, 208, 197}, 8, "normal bottom inner edge");
  ASSERT_TRUE(LoadBmp("btn_pressed.bmp", &pressed));
  // The same frame colour as in the normal picture, but one row lower; row 0 is the surround here.
  ExpectNear(pressed.At(32, 1), {0, 60, 116}, 0, "pressed frame, one pixel in");
  ExpectNear(pressed.At(32, 0), {236, 233, 216}, 8, "pressed surround");
}

TEST(AssetsTest, StripDarkensEvenlyFromLeftToRight) {
  Bmp bmp;
  ASSERT_TRUE(LoadBmp("strip.bmp", &bmp));
  // Averages one whole column, channel by channel, and the integer division drops the fraction.
  auto columnMean = [&](int x) {
    Colour sum{0, 0, 0};
    for (int y = 0; y < bmp.height; ++y) {
      Colour c = bmp.At(x, y);
      sum.r += c.r, sum.g += c.g, sum.b += c.b;
    }
    return Colour{sum.r / bmp.height, sum.g / bmp.height, sum.b / bmp.height};
  };
  ExpectNear(columnMean(0), {223, 220, 222}, 4, "left end");
  // Column 281 is halfway to 562, and the expected red is halfway as well: (223 + 179) / 2 = 201.
  ExpectNear(columnMean(281), {201, 198, 198}, 4, "middle");
  ExpectNear(columnMean(562), {179, 176, 175}, 4, "right end");
}

TEST(AssetsTest, HandCursorIsTwoColourWithItsHotSpotOnTheFingertip) {
  Bytes b = ReadAsset("hand.cur");
  // 22 bytes are the 6-byte directory header and one 16-byte entry, enough for the fixed offsets
  // read below.
  ASSERT_GE(b.size(), 22u);
  ASSERT_EQ(U16(b, 2), 2u);  // cursor
  ASSERT_EQ(U16(b, 4), 1u);  // one image
  EXPECT_EQ(b[6], 32);
  EXPECT_EQ(b[7], 32);
  EXPECT_EQ(U16(b, 10), 12u);  // hot spot x
  EXPECT_EQ(U16(b, 12), 10u);  // hot spot y
  // The entry gives the image's length at 14 and its offset at 18; together they must end exactly
  // at the end of the file.
  const size_t image = U32(b, 18);
  ASSERT_EQ(image + U32(b, 14), b.size());
  EXPECT_EQ(U32(b, image + 4), 32u);
  EXPECT_EQ(U32(b, image + 8), 64u);  // XOR and AND planes
  EXPECT_EQ(U16(b, image + 14), 1u);  // bits per pixel
  // A 40-byte header, two palette entries of four bytes, then two planes of 32 rows at 4 bytes:
  // 304 bytes in all.
  ASSERT_EQ(image + 40 + 8 + 2 * 32 * 4, b.size());

  // AND mask bit: 0 where the cursor is drawn. Rows are bottom-up, four bytes each.
  const size_t andPlane = image + 40 + 8 + 32 * 4;
  auto opaque = [&](int x, int y) {
    // The leftmost pixel is the highest bit. For (12, 10) this reads stored row 21, byte 1, mask
    // 0x08.
    return (b[andPlane + size_t(31 - y) * 4 + x / 8] & (0x80 >> (x % 8))) == 0;
  };
  EXPECT_TRUE(opaque(12, 10)) << "the hot spot lies on the hand";
  EXPECT_FALSE(opaque(12, 9)) << "nothing above the fingertip";
  EXPECT_FALSE(opaque(0, 0));
  EXPECT_FALSE(opaque(31, 0));
}

TEST(AssetsTest, IconHoldsLargeAndSmallImagesOnATransparentGround) {
  Bytes b = ReadAsset("purunimo.ico");
  ASSERT_GE(b.size(), 6u);
  ASSERT_EQ(U16(b, 2), 1u);  // icon
  const uint32_t count = U16(b, 4);
  std::vector<int> sizes;
  for (uint32_t i = 0; i < count; ++i) {
    // Entries of 16 bytes follow the 6-byte header, so they start at 6, 22 and so on.
    const size_t entry = 6 + 16 * i;
    const int size = b.at(entry);
    sizes.push_back(size);
    const size_t image = U32(b, entry + 12);
    ASSERT_LE(image + U32(b, entry + 8), b.size());
    // The header's height counts the colour rows and the mask rows together: 64 for the 32-pixel
    // image.
    ASSERT_EQ(U32(b, image + 8), uint32_t(2 * size));
    ASSERT_EQ(U16(b, image + 14), 32u);
    // Alpha of the top-left pixel (last row of the bottom-up colour plane) and the centre.
    const size_t colour = image + 40;
    // Alpha is the fourth byte of a pixel. At size 16 the corner's is 15 * 16 * 4 + 3 = 963 bytes
    // into the colour plane.
    EXPECT_EQ(b.at(colour + size_t(size - 1) * size * 4 + 3), 0) << size << " corner";
    EXPECT_EQ(b.at(colour + (size_t(size / 2) * size + size / 2) * 4 + 3), 255) << size;
  }
  // Order counts as well: the 32-pixel image comes first.
  EXPECT_EQ(sizes, (std::vector<int>{32, 16}));
}

}  // namespace
