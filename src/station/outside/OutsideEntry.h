#pragma once

#include <QString>
#include <QStringList>

// The entry panel as the links to outside programs reach it. The numbers of
// the fields are the change ids the link library is told.
class OutsideEntry {
public:
    enum class Field {
        Calling = 1,
        Name,
        QTH,
        Reportsent,
        Reportrcvd,
        Band,
        Mode,
        mGrid,
        State,
        IOTA,
        SQLVia,
        MNotesForQSO,
    };

    virtual ~OutsideEntry() = default;

    virtual bool LogOpen() const = 0;
    virtual QString Text(Field field) const = 0;
    virtual void SetText(Field field, const QString& text) = 0;
    // The entry mode by name, as the rig or a spot sets it.
    virtual void SetMode(const QString& mode) = 0;
    // The call into Calling and its analysis at once, even for the call the
    // entry already shows; the analysis applies the values ("NAME=...",
    // "GRIDSQUARE=...", "RST_SENT=...", "SAVE=Y", ...) and, with SAVE=Y,
    // saves the contact at its end.
    virtual void AnalyseWith(const QString& call, const QStringList& values) = 0;
    virtual void SaveQso() = 0;
};
