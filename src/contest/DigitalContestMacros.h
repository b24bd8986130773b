#pragma once

#include "digimode/macros/MacroButtonEditing.h"
#include "digimode/macros/MacroContestSide.h"
#include "digimode/macros/MacroFile.h"

#include <QObject>
#include <QPointer>

class DigitalContestPanel;
class DigitalMacros;
class DigitalWindowFrame;

// The contest panel's macros: its fourteen buttons from the contest macro
// file, run by the digital window's interpreter like every other macro button
// and edited in "Edit Macros" with the contest tokens; its two exchange
// templates edited in the same dialog; and the panel's exchange values for
// the macro tokens. F1-F8 and Shift+F1-F6 click the buttons while the panel
// is shown. It lives with the panel.
class DigitalContestMacros : public QObject, public MacroContestSide {
    Q_OBJECT
public:
    static constexpr int ButtonCount = 14;

    DigitalContestMacros(DigitalContestPanel& panel, DigitalMacros& macros, DigitalWindowFrame& window);
    ~DigitalContestMacros() override;

    // Runs the editor dialogs; the window's dialogs unless a test plugs in its own.
    MacroButtonEditing::ExecModal ExecModal;

    // Every button's label and colours from the file.
    void LoadMacroButtons();
    // The TX window takes the focus and the macro of button tag runs.
    void RunMacro(int tag);
    // "Edit Macros" for button tag; true when it was saved.
    bool EditMacro(int tag);

    // MacroContestSide
    std::optional<QString> Text(MacroField field) const override;
    bool UseRst() const override;
    void FocusContestCall() override;
    void UseContestTime(const QString& time) override;

private:
    void AddShortcuts();

    DigitalContestPanel& panel_;
    // Ended when the window closes, before the panel goes.
    QPointer<DigitalMacros> macros_;
    DigitalWindowFrame& window_;
    MacroFile file_{MacroFile::ContestFile()};
};
