#include "contest/DigitalContestMacros.h"

#include "contest/DigitalContestPanel.h"
#include "digimode/macros/DigitalMacros.h"
#include "digimode/macros/TfmEditMacros.h"
#include "digimode/window/DigitalWindowFrame.h"
#include "digimode/window/DigitalWindowHost.h"
#include "digimode/window/TransmitSide.h"
#include "widgets/OperatorDialogs.h"

#include <QAction>
#include <QDialog>

DigitalContestMacros::DigitalContestMacros(DigitalContestPanel& panel, DigitalMacros& macros,
                                           DigitalWindowFrame& window)
    : QObject(&panel), panel_(panel), macros_(&macros), window_(window) {
    ExecModal = [this](QDialog& dialog) {
        OperatorDialogs* dialogs = window_.Host().Dialogs();
        return dialogs ? dialogs->ExecModal(dialog) : dialog.exec();
    };
    macros.SetContest(this);
    panel.RunMacro = [this](int tag) { RunMacro(tag); };
    panel.EditMacro = [this](int tag) { EditMacro(tag); };
    panel.EditTemplate = [this](const QString& label, const QStringList& help, const QString& text) {
        return MacroButtonEditing::EditText(&panel_, label, help, text, ExecModal);
    };
    AddShortcuts();
    LoadMacroButtons();
}

DigitalContestMacros::~DigitalContestMacros() {
    if (macros_ && macros_->Contest() == this)
        macros_->SetContest(nullptr);
}

void DigitalContestMacros::AddShortcuts() {
    // F1-F8 for the first eight, Shift+F1-F6 for the rest; the panel is shown only in contest mode.
    for (int i = 0; i < ButtonCount; ++i) {
        const QKeySequence key = i < 8 ? QKeySequence(Qt::Key(Qt::Key_F1 + i))
                                       : QKeySequence(Qt::ShiftModifier | Qt::Key(Qt::Key_F1 + i - 8));
        auto* action = new QAction(this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, &panel_.RzBitBtn[size_t(i)], &QPushButton::click);
        panel_.addAction(action);
    }
}

void DigitalContestMacros::LoadMacroButtons() {
    const std::vector<MacroButton> buttons = file_.ReadRange(1, ButtonCount);
    const QFont font(QStringLiteral("MS Serif"), 8);
    for (int i = 0; i < ButtonCount; ++i) {
        QPushButton& button = panel_.RzBitBtn[size_t(i)];
        button.setFont(font);
        MacroButtonEditing::Show(button, buttons[size_t(i)]);
    }
}

void DigitalContestMacros::RunMacro(int tag) {
    if (!macros_ || tag < 1 || tag > ButtonCount)
        return;
    window_.Transmit().FocusTxWindow();
    macros_->RunMacro(file_.ReadText(tag));
}

bool DigitalContestMacros::EditMacro(int tag) {
    if (tag < 1 || tag > ButtonCount)
        return false;
    QPushButton& button = panel_.RzBitBtn[size_t(tag - 1)];
    if (!MacroButtonEditing::Edit(button, file_, tag, TfmEditMacros::ContestTokenRows(),
                                  panel_.palette().color(QPalette::Button), ExecModal))
        return false;
    LoadMacroButtons();
    return true;
}

std::optional<QString> DigitalContestMacros::Text(MacroField field) const {
    switch (field) {
    case MacroField::ContestNumber: return panel_.ContestNumberText.text();
    case MacroField::Rst: return panel_.RSTEdit.currentText();
    case MacroField::TextFirst: return panel_.TextFirst.text();
    case MacroField::Number: return panel_.AutoincEdit.text();
    case MacroField::TextLast: return panel_.TextLast.text();
    default: return std::nullopt;
    }
}

bool DigitalContestMacros::UseRst() const {
    return panel_.UseRST.isChecked();
}

void DigitalContestMacros::FocusContestCall() {
    panel_.Callsing.setFocus();
}

void DigitalContestMacros::UseContestTime(const QString& time) {
    panel_.UseContestTime(time);
}
