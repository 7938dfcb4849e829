# SPDX-License-Identifier: MIT
# Screenshots of the test display (xwd of the root window, decoded here) and the few
# questions the tests ask of them: a pixel's colour, which pixels differ from a background.
import struct
import subprocess

RED, GREEN, BLUE, BLACK, WHITE = (255, 0, 0), (0, 255, 0), (0, 0, 255), (0, 0, 0), (255, 255, 255)


class Shot:
    def __init__(self, width, height, pixels):
        self.width, self.height = width, height
        self.pixels = pixels  # rows of (r, g, b), top row first

    def at(self, x, y):
        return self.pixels[y * self.width + x]

    def corners(self, inset=2):
        w, h = self.width - 1 - inset, self.height - 1 - inset
        return [self.at(x, y) for x, y in ((inset, inset), (w, inset), (inset, h), (w, h))]

    def lit(self, background):
        """Coordinates of every pixel that is not the background colour."""
        w = self.width
        return [(i % w, i // w) for i, p in enumerate(self.pixels) if p != background]

    def save_ppm(self, path):
        with open(path, "wb") as f:
            f.write(b"P6 %d %d 255\n" % (self.width, self.height))
            f.write(bytes(c for p in self.pixels for c in p))


def _byte_index(mask, byte_order, size):
    """Which byte of a pixel a whole-byte channel mask selects."""
    index = ((mask & -mask).bit_length() - 1) // 8
    return index if byte_order == 0 else size - 1 - index


def decode_xwd(data):
    header = struct.unpack(">25I", data[:100])
    header_size, _, pixmap_format, depth, width, height = header[:6]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    masks = header[14:17]
    ncolors = header[19]
    if pixmap_format != 2 or depth != 24 or bits_per_pixel not in (24, 32):
        raise ValueError(f"unexpected xwd layout: format {pixmap_format}, depth {depth}, "
                         f"{bits_per_pixel} bits per pixel")
    size = bits_per_pixel // 8
    r, g, b = (_byte_index(mask, byte_order, size) for mask in masks)
    start = header_size + 12 * ncolors
    pixels = []
    for y in range(height):
        row = data[start + y * bytes_per_line:start + y * bytes_per_line + size * width]
        pixels.extend(zip(row[r::size], row[g::size], row[b::size]))
    return Shot(width, height, pixels)


def capture(env):
    data = subprocess.run(["xwd", "-root", "-silent"], env=env, check=True,
                          capture_output=True, timeout=30).stdout
    return decode_xwd(data)
