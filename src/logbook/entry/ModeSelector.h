#pragma once

#include "logbook/entry/ModeRow.h"
#include "logbook/entry/ReportChoice.h"

#include <QList>
#include <QString>

// The mode list behind the entry panel's mode field and the mode last chosen
// (FCurrentMode). The row the list stands on decides the reports of a mode
// change; it moves only when a mode is found in the list.
class ModeSelector {
public:
    // New rows from the visible modes of the mode table; the list then stands
    // on its first row.
    void FillModeList(const QList<ModeRow>& rows);
    const QList<ModeRow>& ModeList() const { return rows_; }

    const QString& CurrentMode() const { return currentMode_; }
    // The report pattern of the row the list stands on; empty without rows.
    QString CurrentRst() const;

    // Moves the list to the row of the mode (exact, letter case counts);
    // false leaves it where it was.
    bool LocateMode(const QString& mode);

    // TfmEditNewQso.SetMode: true when the mode field is to take the name (and
    // so run ModeChange); an empty name or the current mode changes nothing.
    // A name missing from the list is still shown; the reports then follow the
    // row the list stood on.
    bool SetMode(const QString& name);

    // The mode field changed: the mode becomes the current one and both reports
    // get the list and default of the current row's pattern.
    ReportChoice ModeChange(const QString& modeText);

    // Clearing the entry: both reports go back to the default of the mode.
    QString ReportForClearing(const QString& modeText);

private:
    QList<ModeRow> rows_;
    qsizetype current_ = -1;
    QString currentMode_;
};
