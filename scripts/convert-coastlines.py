#!/usr/bin/env python3
"""Converts the land outlines of a world-atlas TopoJSON file (Natural Earth
vector data, public domain) into share/vornik/coastlines.dat.

Run once when the data set changes:
    npm pack world-atlas@2.0.2 && tar xzf world-atlas-2.0.2.tgz
    scripts/convert-coastlines.py package/land-50m.json share/vornik/coastlines.dat

Output: comment lines start with '#'; every other line is one closed outline,
longitude and latitude pairs in hundredths of a degree, all separated by blanks.
"""
import json
import sys


def decode_arcs(topology):
    scale = topology["transform"]["scale"]
    translate = topology["transform"]["translate"]
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x * scale[0] + translate[0], y * scale[1] + translate[1]))
        arcs.append(points)
    return arcs


def ring_points(ring, arcs):
    points = []
    for index in ring:
        arc = arcs[index] if index >= 0 else list(reversed(arcs[~index]))
        points.extend(arc if not points else arc[1:])
    return points


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source) as f:
        topology = json.load(f)
    arcs = decode_arcs(topology)
    rings = []
    for geometry in topology["objects"]["land"]["geometries"]:
        polygons = geometry["arcs"] if geometry["type"] == "MultiPolygon" else [geometry["arcs"]]
        for polygon in polygons:
            for ring in polygon:
                rings.append(ring_points(ring, arcs))
    with open(target, "w") as out:
        out.write("# Land outlines: Natural Earth 1:50m land (public domain),\n")
        out.write("# through world-atlas 2.0.2 (ISC licence); see README.\n")
        for points in rings:
            values = []
            last = None
            for lon, lat in points:
                p = (round(lon * 100), round(lat * 100))
                if p != last:
                    values.extend(p)
                    last = p
            if len(values) >= 6:
                out.write(" ".join(str(v) for v in values) + "\n")


if __name__ == "__main__":
    main()
