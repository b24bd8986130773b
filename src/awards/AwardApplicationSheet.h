#pragma once

#include "data/awards/AwardStatistics.h"

#include <QList>
#include <QString>

// Writes the application sheet: the award's name as a merged bold title, the
// boxed header, one row per item with keys kept as text, and the total line.
// Only the letters of the accepted kinds show; an auto credit always
// shows. On failure the reason is in error.
bool WriteAwardApplicationSheet(const QString& fileName, const QString& awardName,
                                const QList<AwardApplicationRow>& rows, const ConfirmationKinds& kinds,
                                QString* error);
