#pragma once

#include <QList>
#include <QString>

// One credited award item of an award application and the contact that proves it.
struct AwardApplicationRow {
    QString AKey;
    QString Description;
    QString CallSign;
    QString QSODate;
    QString ShortNote;
    bool QSLRec = false;
    bool QSLAuto = false;
    bool LoTWRec = false;
    bool QSLReceQSLcc = false;
};

// Which confirmations the application shows; an auto credit always shows.
struct AwardApplicationKinds {
    bool Qsl = false;
    bool Lotw = false;
    bool Eqsl = false;
};

// Writes the application sheet: the award's name as a merged bold title, the
// boxed header, one row per item with keys kept as text, and the total line.
// On failure the reason is in error.
bool WriteAwardApplicationSheet(const QString& fileName, const QString& awardName,
                                const QList<AwardApplicationRow>& rows, const AwardApplicationKinds& kinds,
                                QString* error);
