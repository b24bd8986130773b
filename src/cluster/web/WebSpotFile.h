#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One spot of the web cluster's spot file, as the web spot grid shows it.
struct WebSpot {
    QString DX;   // columns 24-35 as cut from the line
    QString de;   // spotter, columns 1-12, "-@" turned into two blanks
    QString Freq; // kHz text of columns 14-22
    QString UTC;  // "hhmm": the first four digits between blanks, "0000" when none
    QString info; // comment, columns 37-69
    QString Date; // column 76 to the end of the line
    int id = 0;   // number of the line counted from the file's last (0)
};

// The spot file DxClaster.dat written by the web cluster download: one spot
// per line in the page's fixed columns. The file is read from its last line
// up, so the spots come in that order; a spot repeated with the same DX and
// frequency texts keeps its first place but takes the data of the line
// nearer the top.
class WebSpotFile {
public:
    // Lines whose frequency field (columns 14-22) is no number with '.' as
    // its next-to-last character, and blank lines, are skipped.
    static QList<WebSpot> ReadSpots(const QByteArray& bytes);
    // False when the file cannot be read; spots stays as it was then.
    static bool Read(const QString& path, QList<WebSpot>& spots);
    static std::optional<WebSpot> ParseLine(const QString& line);
};
