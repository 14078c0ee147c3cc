#!/usr/bin/python3
"""The size of a PNG picture and the pixels it has of the preview's layer colours, read with
zlib alone (Pillow may be missing): prints WIDTH HEIGHT, the pixels that are not white, and
the layer colours of which it has at least 20 pixels, one "R,G,B COUNT" a line.
    png_colours.py PICTURE.png"""
import struct
import sys
import zlib

# The colours of the layer table on a white sheet (window/scene_drawing.cpp).
LAYER_COLOURS = [(255, 0, 0), (255, 255, 0), (0, 255, 0), (0, 255, 255), (0, 0, 255),
                 (255, 0, 255), (0, 0, 0)]


def rows(data, width, height, channels):
    """The picture's rows with their filters undone."""
    stride = width * channels
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = data[at]
        line = bytearray(data[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - corner
                pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
                nearest = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + nearest) & 0xFF
        yield line
        previous = line


def main():
    with open(sys.argv[1], "rb") as picture:
        data = picture.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("not a PNG picture")
    at = 8
    chunks = {}
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks.setdefault(kind, []).append(data[at + 8:at + 8 + length])
        at += 12 + length
    width, height, depth, colour_type = struct.unpack(">IIBB", chunks[b"IHDR"][0][:10])
    channels = {2: 3, 6: 4}.get(colour_type)
    if depth != 8 or channels is None:
        sys.exit(f"a picture of depth {depth} and colour type {colour_type}")
    pixels = zlib.decompress(b"".join(chunks[b"IDAT"]))
    counts = {}
    not_white = 0
    for line in rows(pixels, width, height, channels):
        for x in range(0, len(line), channels):
            rgb = (line[x], line[x + 1], line[x + 2])
            if rgb != (255, 255, 255):
                not_white += 1
                counts[rgb] = counts.get(rgb, 0) + 1
    print(width, height, not_white)
    for colour in LAYER_COLOURS:
        if counts.get(colour, 0) >= 20:
            print("%d,%d,%d %d" % (*colour, counts[colour]))


main()
