/*
 * Keeps the row the mode list stands on apart from the name of the current mode, so a name missing
 * from the list can become current while the reports still come from the row last found.
 */
#include "logbook/entry/ModeSelector.h"

#include "logbook/entry/ReportLists.h"

void ModeSelector::FillModeList(const QList<ModeRow>& rows) {
    rows_ = rows;
    current_ = rows_.isEmpty() ? -1 : 0;
}

QString ModeSelector::CurrentRst() const {
    return current_ >= 0 ? rows_[current_].Rst : QString();
}

bool ModeSelector::LocateMode(const QString& mode) {
    for (qsizetype row = 0; row < rows_.size(); ++row) {
        if (rows_[row].Mode == mode) {
            current_ = row;
            return true;
        }
    }
    return false;
}

bool ModeSelector::SetMode(const QString& name) {
    if (name.isEmpty() || name == currentMode_)
        return false;
    if (LocateMode(name))
        currentMode_ = name;
    // True even for a name not in the list: currentMode_ is then still the old one until
    // ModeChange takes the new text.
    return true;
}

ReportChoice ModeSelector::ModeChange(const QString& modeText) {
    currentMode_ = modeText;
    ReportChoice choice;
    const QString pattern = CurrentRst().trimmed();
    choice.List = ReportLists::For(pattern, &choice.Error);
    choice.Report = pattern;
    return choice;
}

QString ModeSelector::ReportForClearing(const QString& modeText) {
    LocateMode(modeText);
    return CurrentRst();
}
