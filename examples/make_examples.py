#!/usr/bin/env python3
"""Writes the two larger examples, wells.dat and largest.dat.

Run from anywhere: python3 examples/make_examples.py. The files are plain
data files; this script only saves typing 800 node coordinates.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, lines):
    with open(os.path.join(HERE, name), "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def wells_example():
    # Three pumping wells in an unconfined aquifer 20 m thick, on a regional
    # gradient; 21 x 17 nodes every 50 m, times in days.
    wells = [(310, 420, 1500), (620, 260, 2500), (705, 575, 1200)]
    columns, rows, spacing = 21, 17, 50
    nodes = columns * rows
    last_column = (columns - 1) * rows
    levels = [0.25 * k for k in range(1, 17)]
    lines = [
        "1                        aquifer type: 1 unconfined",
        "0 1000 0 800 100 100     window: x from, x to, y from, y to, x step, y step (m)",
        "500 0.1 0.001 0.05       T (m2/d), specific yield, regional gradient, 1/thickness (1/m)",
        f"{len(wells)}                        number of wells",
    ]
    lines += [f"{x} {y} {q}" + " " * (21 - len(f"{x} {y} {q}")) + "well: x, y (m), rate (m3/d)"
              for x, y, q in wells]
    lines += [
        "3                        number of evaluation times",
        "1 10 30",
        f"{nodes} {columns - 1} {rows}               nodes, cell columns, rows",
        "1                        mesh mode 1: uniform spacing from the origin",
        f"{columns} {rows}                    node columns and rows to fill",
        f"{spacing} {spacing}                    spacing in x and y (m)",
        "4                        outline: number of nodes",
        f"1 {last_column + 1} {nodes} {rows}",
        f"{len(levels)}                       number of contour levels",
        " ".join(f"{level:g}" for level in levels) + "   levels (m)",
        "Three wells on a regional gradient, unconfined",
    ]
    write("wells.dat", lines)


def graded(count, length):
    """Positions from 0 to length, closer together in the middle."""
    positions = []
    for i in range(count):
        u = i / (count - 1)
        positions.append(round(length * (u + 0.08 * math.sin(2 * math.pi * u)), 1))
    return positions


def largest_example():
    # The largest problem that fits: 800 nodes (32 columns of 25), 10 wells,
    # 5 times, 22 levels; the node coordinates listed one by one, the grid
    # denser in the middle where the wells are.
    columns, rows = 32, 25
    xs, ys = graded(columns, 1550), graded(rows, 1200)
    wells = [(520, 430, 900), (610, 690, 1100), (745, 505, 1300), (880, 760, 800),
             (965, 415, 1000), (1040, 640, 1200), (700, 880, 600), (820, 300, 700),
             (300, 600, -500), (1300, 550, -700)]
    nodes = [(x, y) for x in xs for y in ys]
    for wx, wy, _ in wells:
        assert all((wx, wy) != node for node in nodes), "a well sits on a node"
    aquifer, t_, s_, g, v = 1, 800, 0.15, 0.001, 0.04
    times = [0.5, 2, 7, 30, 120]
    levels = [round(0.2 * k, 1) for k in range(1, 23)]
    boundary = ([1 + (c * rows) for c in range(columns)]
                + [(columns - 1) * rows + k for k in range(2, rows + 1)]
                + [1 + (c * rows) + rows - 1 for c in range(columns - 2, -1, -1)]
                + [rows - k for k in range(1, rows - 1)])
    lines = [
        "1                        aquifer type: 1 unconfined",
        "0 1550 0 1200 250 200    window: x from, x to, y from, y to, x step, y step (m)",
        f"{t_} {s_} {g} {v}       T (m2/d), specific yield, regional gradient, 1/thickness (1/m)",
        f"{len(wells)}                       number of wells",
    ]
    lines += [f"{x} {y} {q}" + " " * (21 - len(f"{x} {y} {q}")) + "well: x, y (m), rate (m3/d)"
              for x, y, q in wells]
    lines += [
        f"{len(times)}                        number of evaluation times",
        " ".join(f"{time:g}" for time in times),
        f"{len(nodes)} {columns - 1} {rows}             nodes, cell columns, rows",
        "0                        mesh mode 0: every node listed, column by column",
    ]
    for c in range(columns):
        lines.append("  ".join(f"{x:g} {y:g}" for x, y in nodes[c * rows:(c + 1) * rows]))
    lines += [
        f"{columns} {rows}                    node columns and rows (not used in mode 0)",
        f"{len(boundary)}                      outline: number of nodes",
    ]
    lines += [" ".join(str(n) for n in boundary[i:i + 20]) for i in range(0, len(boundary), 20)]
    lines += [
        f"{len(levels)}                       number of contour levels",
        " ".join(f"{level:g}" for level in levels) + "   levels (m)",
        "Ten wells, two of them injecting, 800 nodes",
    ]
    write("largest.dat", lines)


if __name__ == "__main__":
    wells_example()
    largest_example()
