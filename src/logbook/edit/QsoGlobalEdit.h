#pragma once

#include <QDate>
#include <QString>
#include <optional>

struct QsoRecord;

// The fields a global edit sets on many contacts at once; a field left
// unset keeps each contact's own value. ApplyTo writes them in a fixed order,
// so a later field wins over an earlier one (a sent date makes the card sent
// whatever state was chosen before it).
class QsoGlobalEdit {
public:
    enum class CommentMode { Replace, AddLeft, AddRight };

    std::optional<QDate> QSODate;
    // Minutes added to date and time (negative: taken off).
    std::optional<int> TimeShift;
    // Band, mode and reports are written only when not empty.
    std::optional<QString> QSOBand;
    std::optional<QString> QSOMode;
    std::optional<QString> QSOReportSent;
    std::optional<QString> QSOReportRecived;
    std::optional<QString> OMName;
    std::optional<QString> OMQTH;
    std::optional<QString> State;
    std::optional<QString> State1;
    std::optional<QString> State2;
    std::optional<QString> State3;
    std::optional<QString> State4;
    std::optional<QString> PROP_MODE;
    // 0 "Sent" .. 4 "Do not send", as the state letters T, P, Q, F, N.
    std::optional<int> QslSentState;
    std::optional<QDate> QSLSentDate;
    std::optional<bool> QSLRec; // false also clears the received date
    std::optional<QDate> QSLRecDate;
    std::optional<bool> LoTWRec; // false also clears the LoTW date
    std::optional<bool> LoTWSent;
    std::optional<bool> QSLReceQSLcc;
    std::optional<bool> Marker;
    std::optional<QString> Grid;
    std::optional<QString> IOTA;
    std::optional<QString> QSLManager;
    std::optional<QString> Comment;
    CommentMode CommentHow = CommentMode::Replace;
    std::optional<QString> QSLInfo;

    bool IsEmpty() const;
    // Throws DatabaseError for a contact whose stored time cannot be shifted.
    void ApplyTo(QsoRecord& qso) const;
};
