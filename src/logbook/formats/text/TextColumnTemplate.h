#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One column of a fixed-column text log: which field it holds, the date
// format or band unit where the field needs one, and where it stands in a
// line (first column counted from 1, length in characters).
struct TextColumn {
    QString TypeRec;   // field name: "CallSign", "QSODate", ...
    QString FormatRec; // "dd-mmm-yy", "Meters", ...; empty for other fields
    qint32 FromPos = 0;
    qint32 ToPos = 0; // the length

    bool operator==(const TextColumn&) const = default;
};

// The column template of a text layout, kept in a .pos file: one record of
// 50 bytes per column, without header: the field name and the format as a
// length byte and 20 character bytes (CP1251), then the start and the length
// as signed 32-bit little-endian integers.
class TextColumnTemplate {
public:
    static constexpr int RecordSize = 50;
    static constexpr int TextSize = 20;

    // Columns with an empty field name are not written; texts are cut to 20 characters.
    static QByteArray Encode(const QList<TextColumn>& columns);
    // Reads whole records; a cut last record is left out.
    static QList<TextColumn> Decode(const QByteArray& bytes);

    // The file's columns; empty when it cannot be read.
    static QList<TextColumn> Load(const QString& path);
    // False with the reason in error when the file cannot be written.
    static bool Save(const QString& path, const QList<TextColumn>& columns, QString* error = nullptr);
};
