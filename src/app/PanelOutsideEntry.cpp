/*
 * Reads and writes the widgets of the entry panel by field for the outside-program links. Two
 * lookups turn a field into its line edit or its combo box, and a null result sends the caller on
 * to the next kind. Fields that need more than a change of text are picked out before the lookups.
 */
#include "app/PanelOutsideEntry.h"

#include "app/NewQsoPanel.h"

namespace {

QLineEdit* LineOf(NewQsoPanel& panel, OutsideEntry::Field field) {
    using F = OutsideEntry::Field;
    switch (field) {
    case F::Calling:
        return &panel.Calling;
    case F::Name:
        return &panel.Name;
    case F::QTH:
        return &panel.QTH;
    case F::mGrid:
        return &panel.mGrid;
    case F::State:
        return &panel.State;
    case F::IOTA:
        return &panel.IOTA;
    case F::SQLVia:
        return &panel.SQLVia;
    default:
        return nullptr;
    }
}

QComboBox* ComboOf(NewQsoPanel& panel, OutsideEntry::Field field) {
    using F = OutsideEntry::Field;
    switch (field) {
    case F::Reportsent:
        return &panel.Reportsent;
    case F::Reportrcvd:
        return &panel.Reportrcvd;
    case F::Band:
        return &panel.Band;
    case F::Mode:
        return &panel.Mode;
    default:
        return nullptr;
    }
}

} // namespace

// The panel is held by reference, so it must outlive this object.
PanelOutsideEntry::PanelOutsideEntry(NewQsoPanel& panel, std::function<bool()> logOpen)
    : panel_(panel), logOpen_(std::move(logOpen)) {}

bool PanelOutsideEntry::LogOpen() const {
    // Without a callback the log counts as closed.
    return logOpen_ && logOpen_();
}

QString PanelOutsideEntry::Text(Field field) const {
    if (field == Field::MNotesForQSO)
        return panel_.MNotesForQSO.toPlainText();
    if (QLineEdit* line = LineOf(panel_, field))
        return line->text();
    if (QComboBox* combo = ComboOf(panel_, field))
        return combo->currentText();
    return {};
}

// The order of the tests matters: the lookups know Calling and Mode too, so testing these later
// would set the bare text and skip TypeCall or the panel's SetMode. A field without a widget here
// is ignored.
void PanelOutsideEntry::SetText(Field field, const QString& text) {
    if (field == Field::MNotesForQSO)
        panel_.MNotesForQSO.setPlainText(text);
    else if (field == Field::Calling)
        panel_.TypeCall(text); // as typed: the look-up follows
    else if (QLineEdit* line = LineOf(panel_, field))
        line->setText(text);
    else if (field == Field::Mode)
        panel_.SetMode(text);
    else if (QComboBox* combo = ComboOf(panel_, field))
        combo->setCurrentText(text);
}

void PanelOutsideEntry::SetMode(const QString& mode) {
    panel_.SetMode(mode);
}

void PanelOutsideEntry::AnalyseWith(const QString& call, const QStringList& values) {
    panel_.Calling.setText(call);
    panel_.StopLookUp();
    // Stored before the click, so that the analysis it starts finds the values.
    panel_.Analysis().FPendingValues = values;
    // Analysed now, also a call the entry already showed.
    panel_.CallingButtonClick();
}

void PanelOutsideEntry::SaveQso() {
    panel_.SaveQso.trigger();
}
