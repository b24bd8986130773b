#pragma once

#include <QString>

#include <vector>

// The land outlines the world map draws, read from the shipped file
// coastlines.dat: one closed outline per line, longitude and latitude pairs in
// hundredths of a degree; lines starting with '#' are comments. Each point is
// kept as a unit vector, so a map frame only rotates and never calls a
// trigonometric function per point.
class CoastlineSet {
public:
    struct Point {
        float X = 0.0f;
        float Y = 0.0f;
        float Z = 0.0f;
    };
    using Ring = std::vector<Point>;

    // Reads a file; false (and an empty set) when it cannot be read. Lines that
    // are not pairs of whole numbers are skipped.
    bool Load(const QString& path);
    // The shipped outlines, read once and shared by every map.
    static const CoastlineSet& Shipped();
    static QString ShippedPath();

    const std::vector<Ring>& Rings() const { return rings_; }
    qsizetype PointCount() const;

private:
    std::vector<Ring> rings_;
};
