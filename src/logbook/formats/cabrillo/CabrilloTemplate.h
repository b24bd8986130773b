#pragma once

#include <QString>
#include <QStringList>

#include <array>

// One field of the QSO line: shown or not, and the left edge of its handle
// on the designer's ruler in pixels (8 pixels a column).
struct CabrilloColumn {
    bool Visible = true;
    int Pos = 0;

    bool operator==(const CabrilloColumn&) const = default;
};

// The column layout of the "QSO:" lines and the operator's layout notes, kept
// in a template file (".cb2" for Cabrillo 2.0, ".erm" for 3.0): [Label] holds
// LabelVisible<n> and LabelPos<n>, [Memo] holds Line1, Line2, ... with every
// blank written as "{!}".
class CabrilloTemplate {
public:
    static constexpr int kFields = 11;
    enum Field { FREQ, MODE, QSO_DATE, TIME_ON, OPERATOR, RST_SENT, STX, CALL, RST_RCVD, SRX, NOTES };

    // "FREQ", "MODE", ... "NOTES", by field.
    static const QStringList& FieldNames();
    // The layout of a new template: the standard columns, NOTES hidden.
    static CabrilloTemplate Defaults();
    // The 1-based column where a handle at this left edge starts its field.
    static int StartColumn(int pos) { return pos / 8 + 1; }

    // A missing file gives the defaults with empty notes; a missing key
    // gives a visible handle at its number times 32 pixels.
    static CabrilloTemplate Load(const QString& path);
    // False with the reason in *error when the file cannot be written.
    bool Save(const QString& path, QString* error = nullptr) const;

    std::array<CabrilloColumn, kFields> Columns;
    QStringList Notes;

    bool operator==(const CabrilloTemplate&) const = default;
};
