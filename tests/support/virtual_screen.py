"""Reads a capture of the "screenshot" command (a true-colour TGA of either
row order) as the 640 x 480 virtual screen that 2-D drawing uses."""


def load(path):
    """pixel(x, y) gives the (r, g, b) of the capture under that virtual point."""
    tga = open(path, 'rb').read()
    width, height = tga[12] | tga[13] << 8, tga[14] | tga[15] << 8
    top_down = tga[17] & 0x20

    def pixel(x, y):
        px, py = int(x * width / 640), int(y * height / 480)
        row = py if top_down else height - 1 - py
        b, g, r = tga[18 + (row * width + px) * 3:][:3]
        return r, g, b
    return pixel


def read_capture(path):
    """The capture's size and pixel(x, y) at its own pixels, as (r, g, b)."""
    tga = open(path, 'rb').read()
    width, height = tga[12] | tga[13] << 8, tga[14] | tga[15] << 8
    top_down = tga[17] & 0x20
    depth = tga[16] // 8

    def pixel(x, y):
        row = y if top_down else height - 1 - y
        b, g, r = tga[18 + (row * width + x) * depth:][:3]
        return r, g, b
    return width, height, pixel
