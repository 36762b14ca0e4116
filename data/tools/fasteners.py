#!/usr/bin/env python3
"""Writes the fastener reference files of data/Fastenings from the tables of
the standards below (values and their sources: docs/data.md, "Fasteners").
Run from the repository's root: python3 data/tools/fasteners.py"""
import os
from xml.sax.saxutils import quoteattr

OUT = "data/Fastenings"
SERIES = [10, 12, 14, 16, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100, 105, 110,
          115, 120, 125, 130, 140, 150, 160, 170, 180, 190, 200, 220, 240, 260, 280, 300]

# d: (coarse pitch, fine pitch or None, across flats S, head height k, shortest, longest bolt)
GOST_7798 = {
    6: (1.0, None, 10, 4.0, 10, 90), 8: (1.25, 1.0, 13, 5.5, 10, 100), 10: (1.5, 1.25, 17, 7.0, 14, 200),
    12: (1.75, 1.25, 19, 8.0, 16, 260), 14: (2.0, 1.5, 22, 9.0, 20, 260), 16: (2.0, 1.5, 24, 10.0, 25, 300),
    18: (2.5, 1.5, 27, 12.0, 30, 300), 20: (2.5, 1.5, 30, 13.0, 30, 300), 22: (2.5, 1.5, 32, 14.0, 35, 300),
    24: (3.0, 2.0, 36, 15.0, 40, 300), 27: (3.0, 2.0, 41, 17.0, 45, 300), 30: (3.5, 2.0, 46, 19.0, 50, 300),
    36: (4.0, 3.0, 55, 23.0, 60, 300), 42: (4.5, 3.0, 65, 26.0, 70, 300), 48: (5.0, 3.0, 75, 30.0, 80, 300),
}
# d: (pitch, S, k, shortest, longest bolt)
GOST_22353 = {
    16: (2.0, 24, 12.0, 40, 140), 20: (2.5, 30, 13.0, 45, 200), 22: (2.5, 34, 14.0, 50, 220),
    24: (3.0, 36, 15.0, 55, 240), 27: (3.0, 41, 17.0, 60, 260), 30: (3.5, 46, 19.0, 65, 300),
    36: (4.0, 55, 23.0, 75, 300), 42: (4.5, 65, 26.0, 90, 300), 48: (5.0, 75, 30.0, 100, 300),
}
# d: (pitch, S, m)
GOST_22354 = {16: (2.0, 24, 15.0), 20: (2.5, 30, 18.0), 22: (2.5, 34, 19.0), 24: (3.0, 36, 22.0),
              27: (3.0, 41, 24.0), 30: (3.5, 46, 26.0), 36: (4.0, 55, 31.0), 42: (4.5, 65, 34.0),
              48: (5.0, 75, 38.0)}
# d: m (pitch and S as GOST 7798-70)
GOST_5915 = {6: 5.0, 8: 6.5, 10: 8.0, 12: 10.0, 14: 11.0, 16: 13.0, 18: 15.0, 20: 16.0, 22: 18.0, 24: 19.0,
             27: 22.0, 30: 24.0, 36: 29.0, 42: 34.0, 48: 38.0}
# d: (inner d1, outer D, thickness s)
GOST_22355 = {16: (17, 37, 4.0), 20: (21, 44, 4.0), 22: (23, 50, 4.0), 24: (25, 50, 4.0), 27: (28, 56, 5.0),
              30: (31, 60, 5.0), 36: (37, 66, 6.0), 42: (43, 78, 8.0), 48: (50, 92, 8.0)}
# d: (inner d1, b = s)
GOST_6402 = {6: (6.1, 1.4), 8: (8.2, 2.0), 10: (10.2, 2.5), 12: (12.2, 3.0), 14: (14.2, 3.2), 16: (16.3, 4.0),
             18: (18.3, 4.5), 20: (20.5, 5.0), 22: (22.5, 5.5), 24: (24.5, 6.0), 27: (27.5, 7.0),
             30: (30.5, 7.5), 36: (36.5, 9.0), 42: (42.5, 10.0), 48: (48.5, 12.0)}


def num(v):
    text = f"{v:g}"
    return text.replace(".", ",")  # the files write a decimal comma, as the standards do


def thread_length(d, l):
    b = 2 * d + 6 if l <= 125 else (2 * d + 12 if l <= 200 else 2 * d + 25)
    return min(b, l)


def write(kind, standard, elements):
    os.makedirs(os.path.join(OUT, kind), exist_ok=True)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<elements>"]
    for lib_id, name, params in elements:
        lines.append(f"  <element partLibID={quoteattr(lib_id)} name={quoteattr(name)}>")
        for key, value in params:
            lines.append(f'    <param name="{key}" value="{num(value)}"/>')
        lines.append("  </element>")
    lines.append("</elements>")
    with open(os.path.join(OUT, kind, standard + ".xml"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def thread(d, p, coarse):
    return f"М{d}" if coarse else f"М{d}х{num(p)}"


def bolts(standard, code, table):
    out = []
    for d, row in sorted(table.items()):
        steps = [(row[0], True)] + ([(row[1], False)] if len(row) == 6 and row[1] else [])
        s, k, lo, hi = row[-4:]
        for p, coarse in steps:
            for l in (x for x in SERIES if lo <= x <= hi):
                name = f"Болт {thread(d, p, coarse)}х{l} {standard.split(' ', 1)[1]}"
                out.append((f"{code}/{d}x{num(p)}x{l}", name,
                            [("d", d), ("P", p), ("S", s), ("k", k), ("l", l), ("b", thread_length(d, l))]))
    return out


def nuts(standard, code, table):
    out = []
    for d, (p, s, m, fine) in sorted(table.items()):
        for step, coarse in [(p, True)] + ([(fine, False)] if fine else []):
            name = f"Гайка {thread(d, step, coarse)} {standard.split(' ', 1)[1]}"
            out.append((f"{code}/{d}x{num(step)}", name, [("d", d), ("P", step), ("S", s), ("m", m)]))
    return out


def main():
    b22353 = "Болт ГОСТ 22353-77"
    b7798 = "Болт ГОСТ 7798-70"
    n22354 = "Гайка ГОСТ 22354-77"
    n5915 = "Гайка ГОСТ 5915-70"
    w22355 = "Шайба ГОСТ 22355-77"
    s6402 = "Нормальная пружинная шайба ГОСТ 6402-70 (исп. 1)"
    write("Bolts", b22353, bolts(b22353, "GOST22353", {d: (p, None, s, k, lo, hi)
                                                       for d, (p, s, k, lo, hi) in GOST_22353.items()}))
    write("Bolts", b7798, bolts(b7798, "GOST7798", GOST_7798))
    write("Nuts", n22354, nuts(n22354, "GOST22354", {d: (p, s, m, None) for d, (p, s, m) in GOST_22354.items()}))
    write("Nuts", n5915, nuts(n5915, "GOST5915", {d: (GOST_7798[d][0], GOST_7798[d][2], m, GOST_7798[d][1])
                                                 for d, m in GOST_5915.items()}))
    write("Washers", w22355, [(f"GOST22355/{d}", f"Шайба {d} ГОСТ 22355-77",
                               [("d", d), ("d1", d1), ("D", dd), ("s", s)])
                              for d, (d1, dd, s) in sorted(GOST_22355.items())])
    write("Split_washers", s6402, [(f"GOST6402/{d}", f"Шайба {d} 65Г ГОСТ 6402-70",
                                    [("d", d), ("d1", d1), ("b", b), ("s", b)])
                                   for d, (d1, b) in sorted(GOST_6402.items())])

    names = {
        "bolt": [("Диаметр резьбы", "d"), ("Шаг резьбы", "P"), ("Размер под гаечный ключ", "S"),
                 ("Высота головки", "k"), ("Длина стержня", "l"), ("Длина резьбы", "b")],
        "nut": [("Диаметр резьбы", "d"), ("Шаг резьбы", "P"), ("Размер под гаечный ключ", "S"),
                ("Высота гайки", "m")],
        "washer": [("Диаметр крепежной детали", "d"), ("Внутренний диаметр", "d1"), ("Наружный диаметр", "D"),
                   ("Толщина шайбы", "s")],
        "split": [("Диаметр крепежной детали", "d"), ("Внутренний диаметр", "d1"), ("Ширина кольца", "b"),
                  ("Толщина шайбы", "s")],
    }
    kinds = [(b22353, "bolt"), (b7798, "bolt"), (n22354, "nut"), (n5915, "nut"), (w22355, "washer"),
             (s6402, "split")]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<ParamData>"]
    for standard, kind in kinds:
        lines.append(f"  <element name={quoteattr(standard)}>")
        for fixed, own in names[kind]:
            lines.append(f'    <param name="{fixed}" partLibName="{own}"/>')
        lines.append("  </element>")
    lines.append("</ParamData>")
    with open(os.path.join(OUT, "ParamData.xml"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


main()
