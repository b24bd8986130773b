/*
 * Overwrites the chosen fields of one contact record in memory; storing the record is left to the
 * caller. ApplyTo first shifts the stored date and time, then writes the set fields from top to
 * bottom, so its order decides which value stays when two fields touch the same column. A stored
 * time that cannot be read throws before the record is changed.
 */
#include "logbook/edit/QsoGlobalEdit.h"

#include "core/QsoRecord.h"
#include "data/sql/DatabaseError.h"

#include <QDateTime>
#include <QStringList>
#include <utility>

namespace {

const QString TimeFormat = QStringLiteral("hh:mm");
const QStringList SentStates{QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("Q"),
                             QStringLiteral("F"), QStringLiteral("N")};

template <typename T> void Set(const std::optional<T>& value, T& column) {
    if (value)
        column = *value;
}

// Written only when there is something to write.
void SetNotEmpty(const std::optional<QString>& value, QString& column) {
    if (value && !value->trimmed().isEmpty())
        column = *value;
}

void Join(QString& note, const QString& left, const QString& right) {
    // note is also passed as left or right; the joined text is complete before it is assigned, so
    // the overlap does no harm.
    note = left + QLatin1Char(' ') + right;
}

} // namespace

bool QsoGlobalEdit::IsEmpty() const {
    // A shift of 0 or an empty text counts as set here, even though ApplyTo may then change
    // nothing.
    return !QSODate && !TimeShift && !QSOBand && !QSOMode && !QSOReportSent && !QSOReportRecived && !OMName &&
           !OMQTH && !State && !State1 && !State2 && !State3 && !State4 && !PROP_MODE && !QslSentState &&
           !QSLSentDate && !QSLRec && !QSLRecDate && !LoTWRec && !LoTWSent && !QSLReceQSLcc && !Marker &&
           !Grid && !IOTA && !QSLManager && !Comment && !QSLInfo;
}

void QsoGlobalEdit::ApplyTo(QsoRecord& qso) const {
    if (TimeShift) {
        const QTime time = QTime::fromString(qso.QSOTime.trimmed(), TimeFormat);
        if (!qso.QSODate.isValid() || !time.isValid())
            throw DatabaseError(QStringLiteral("The date or time of the QSO cannot be read: %1 %2")
                                    .arg(qso.QSODate.toString(Qt::ISODate), qso.QSOTime));
        // Widened before the multiplication so large shifts do not overflow, and counted in UTC,
        // which has no daylight saving jumps. 23:50 on 31 December with a shift of 20 becomes
        // 00:10 on 1 January.
        const QDateTime moment = QDateTime(qso.QSODate, time, Qt::UTC).addSecs(qint64(*TimeShift) * 60);
        qso.QSODate = moment.date();
        qso.QSOTime = moment.time().toString(TimeFormat);
    }
    // Replaces the date the shift produced; the shifted time stays.
    if (QSODate && QSODate->isValid())
        qso.QSODate = *QSODate;
    SetNotEmpty(QSOBand, qso.QSOBand); // the writer derives DigiBand
    SetNotEmpty(QSOMode, qso.QSOMode);
    SetNotEmpty(QSOReportSent, qso.QSOReportSent);
    SetNotEmpty(QSOReportRecived, qso.QSOReportRecived);
    Set(OMName, qso.OMName);
    Set(OMQTH, qso.OMQTH);
    Set(State, qso.State);
    Set(State1, qso.State1);
    Set(State2, qso.State2);
    Set(State3, qso.State3);
    Set(State4, qso.State4);
    Set(PROP_MODE, qso.PROP_MODE);
    if (QslSentState && *QslSentState >= 0 && *QslSentState < SentStates.size())
        qso.QSLSentAdv = SentStates.at(*QslSentState);
    if (QSLSentDate && QSLSentDate->isValid()) {
        qso.QSLSentDate = *QSLSentDate;
        qso.QSLSentAdv = SentStates.at(0);
    }
    // Runs without any QSL field set too, so the flag ends up matching the state letter on each
    // contact passed in.
    qso.QSLSent = qso.QSLSentAdv == SentStates.at(0);
    if (QSLRec) {
        qso.QSLRec = *QSLRec;
        if (!*QSLRec)
            qso.QSLRecDate = QDate();
    }
    Set(LoTWSent, qso.LoTWSent);
    if (LoTWRec) {
        qso.LoTWRec = *LoTWRec;
        if (!*LoTWRec)
            qso.LoTWRecDate = QDate();
    }
    Set(QSLReceQSLcc, qso.QSLReceQSLcc);
    if (Marker)
        qso.Marker = *Marker ? 1 : 0;
    // Follows the QSLRec step, whose clearing would otherwise wipe this date.
    if (QSLRecDate && QSLRecDate->isValid())
        qso.QSLRecDate = *QSLRecDate;
    Set(Grid, qso.Grid);
    Set(IOTA, qso.IOTA);
    Set(QSLManager, qso.QSLManager);
    if (Comment) {
        switch (CommentHow) {
        case CommentMode::Replace:
            qso.QSOAddInfo = *Comment;
            break;
        case CommentMode::AddLeft:
            Join(qso.QSOAddInfo, *Comment, qso.QSOAddInfo);
            break;
        case CommentMode::AddRight:
            Join(qso.QSOAddInfo, qso.QSOAddInfo, *Comment);
            break;
        }
    }
    Set(QSLInfo, qso.QSLInfo);
}
