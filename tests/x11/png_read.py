# SPDX-License-Identifier: MIT
# PNG and animated PNG files decoded into rows of (r, g, b), for comparing the renderer's
# pictures: 8-bit RGB or RGBA, not interlaced, which is what the renderer writes.
import struct
import zlib


def _chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind.decode("ascii"), data[at + 8:at + 8 + length]
        at += 12 + length


def _unfilter(raw, width, height, channels):
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 255
        rows.append(line)
        previous = line
    return rows


class Picture:
    def __init__(self, width, height, rows, channels):
        self.width, self.height = width, height
        self.pixels = [tuple(row[x * channels:x * channels + 3]) for row in rows
                       for x in range(width)]

    def at(self, x, y):
        return self.pixels[y * self.width + x]


def read_frames(path):
    """Every frame of the file (one for a still), and the animation's delays in seconds."""
    with open(path, "rb") as f:
        data = f.read()
    width = height = channels = 0
    frames, delays, current = [], [], None
    for kind, body in _chunks(data):
        if kind == "IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("only 8-bit RGB or RGBA without interlace is read here")
            channels = 3 if colour == 2 else 4
        elif kind == "fcTL":
            if current is not None:
                frames.append(current)
            _, w, h, x, y, num, den = struct.unpack(">IIIIIHH", body[:24])
            if (w, h, x, y) != (width, height, 0, 0):
                raise ValueError("only whole-picture frames are read here")
            delays.append(num / (den or 100))
            current = b""
        elif kind == "IDAT":
            current = (current or b"") + body
        elif kind == "fdAT":
            current += body[4:]
    if current is not None:
        frames.append(current)
    return [Picture(width, height, _unfilter(zlib.decompress(f), width, height, channels), channels)
            for f in frames], delays


def difference(a, b):
    """How many pixels differ, and by how much at most in any channel."""
    assert (a.width, a.height) == (b.width, b.height)
    count = largest = 0
    for p, q in zip(a.pixels, b.pixels):
        if p != q:
            count += 1
            largest = max(largest, *(abs(x - y) for x, y in zip(p, q)))
    return count, largest
