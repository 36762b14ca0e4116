#!/usr/bin/env python3
"""Draws the four 32 x 32 icons of the bolt-kit dialog (add, up, down,
delete) as 32-bit ICO files in src/QT/icons. Run from the repository's root."""
import struct

SIZE = 32


def shape_add(x, y):
    return (13 <= x <= 18 and 6 <= y <= 25) or (6 <= y - 0 <= 25 and 13 <= y <= 18 and 6 <= x <= 25)


def shape_up(x, y):
    return (6 <= y <= 16 and abs(x - 15.5) <= (y - 6)) or (16 < y <= 26 and 12 <= x <= 19)


def shape_down(x, y):
    return shape_up(x, SIZE - 1 - y)


def shape_delete(x, y):
    return 6 <= x <= 25 and 6 <= y <= 25 and (abs(x - y) <= 2 or abs(x + y - 31) <= 2)


def write(path, shape, colour):
    pixels = bytearray()
    for row in range(SIZE):
        y = SIZE - 1 - row  # bottom-up rows
        for x in range(SIZE):
            pixels += bytes(colour + (255,)) if shape(x, y) else bytes((0, 0, 0, 0))
    mask = bytes(SIZE * SIZE // 8)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + pixels + mask
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1))
        f.write(struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16))
        f.write(image)


write("src/QT/icons/add_mk.ico", shape_add, (40, 140, 40))      # BGR: green
write("src/QT/icons/Up_mk.ico", shape_up, (160, 90, 30))        # blue
write("src/QT/icons/Down_mk.ico", shape_down, (160, 90, 30))
write("src/QT/icons/Delete_mk.ico", shape_delete, (40, 40, 200))  # red
