#include "app/PanelAnalysisHost.h"

#include "app/EntryPanelHooks.h"
#include "app/NewQsoPanel.h"

AnalysedEntry PanelAnalysisHost::ReadEntry() const {
    return panel_.ReadAnalysedEntry();
}

void PanelAnalysisHost::WriteEntry(const AnalysedEntry& entry) {
    panel_.WriteAnalysedEntry(entry);
}

void PanelAnalysisHost::EnableShowImageTimer(bool enabled) {
    if (enabled)
        panel_.ShowImageTimer.start();
    else
        panel_.ShowImageTimer.stop();
}

void PanelAnalysisHost::ReturnLogGridToLastRow() {
    hooks_.ReturnLogGridToLastRow();
}

void PanelAnalysisHost::CallInfoCleared(bool correspondentCleared) {
    panel_.ShowCallInfoCleared(correspondentCleared);
    hooks_.LogGridDataChange();
}

void PanelAnalysisHost::SaveQso() {
    panel_.SaveQsoExecute();
}

void PanelAnalysisHost::ShowStatusText(const QString& text) {
    emit panel_.Events().StatusTextShown(text);
}

void PanelAnalysisHost::ActivateKeyboardLayout(int index) {
    const bool known = index >= int(TypingLayout::AsTyped) && index <= int(TypingLayout::Cyrillic);
    panel_.SetTypingLayout(known ? TypingLayout(index) : TypingLayout::AsTyped);
}

void PanelAnalysisHost::SendToPstRotator(int azimuth, const QString& call, bool /*longPath: the rotator's own box*/) {
    if (panel_.TurnRotator)
        panel_.TurnRotator(azimuth, call);
}
