#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The lines of the call-status cache (TAdm::CallStatusCache): one per checked
// call, band and mode, named by the three written together ("Q1ABC14BPSK31"),
// then "=" and ten fields each ended by "@". The macro token "<QSO_B4>" reads
// the same lines, and a save removes the line of the contact it stores.
class CallStatusLines {
public:
    static constexpr int kMaxLines = 50;

    struct Fields {
        QString Caption; // may hold a previous contact between "!^" and "^!"
        int Color = -1;  // COLORREF; -1 when the stored text is no number
        QString DxccPrefix;
        QString MainPrefix;
        QString Continent;
        int Worked = 0; // the country was worked
        int Status = 0;
    };

    // band: the MHz text of the band ("14"), as FrequencyToDigiBand gives it.
    static QString Name(const QString& call, const QString& band, const QString& mode);
    static QString Line(const QString& name, const Fields& fields);
    // The fields of the first line of that name; nothing when there is none.
    static std::optional<Fields> Find(const QStringList& cache, const QString& name);
    // Above kMaxLines lines, every second line from the first goes (26 of them).
    static void Thin(QStringList& cache);
};
