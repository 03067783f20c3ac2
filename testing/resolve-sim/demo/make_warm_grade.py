#!/usr/bin/env python3
"""Writes warm-grade.cube, the visible grade of the stand-in's demo scene: reds lifted, blues
lowered, a little more contrast around mid grey, clamped to 0..1. Standard library only.

    python3 make_warm_grade.py [output]    (default: warm-grade.cube beside this script)
"""

import os
import sys

SIZE = 17


def clamp(v):
    return min(1.0, max(0.0, v))


def contrast(v):
    return 0.5 + (v - 0.5) * 1.08


def grade(r, g, b):
    return (clamp(contrast(0.02 + 1.04 * r)),
            clamp(contrast(0.005 + g)),
            clamp(contrast(0.88 * b)))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "warm-grade.cube")
    lines = ['TITLE "Zelo Vantis demo warm grade"',
             "# Made by make_warm_grade.py; red varies fastest.",
             "LUT_3D_SIZE %d" % SIZE]
    step = 1.0 / (SIZE - 1)
    for b in range(SIZE):
        for g in range(SIZE):
            for r in range(SIZE):
                lines.append("%.6f %.6f %.6f" % grade(r * step, g * step, b * step))
    with open(target, "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
