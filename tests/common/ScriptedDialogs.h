#pragma once

#include "logbook/LogDetailsFields.h"
#include "logbook/TNewLogForm.h"
#include "widgets/OperatorDialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <functional>

// Answers every question from a script and records what was asked or shown.
class ScriptedDialogs : public OperatorDialogs {
public:
    bool Confirm(const QString& text) override { return Answer(text); }
    bool WarnYesNo(const QString& text) override { return Answer(text); }
    void ShowMessage(const QString& text) override { shown << text; }
    void ShowWarning(const QString& text) override {
        shown << text;
        warnings << text;
    }
    void ShowError(const QString& text) override { errors << text; }
    int ExecModal(QDialog& dialog) override { return modal ? modal(dialog) : int(QDialog::Rejected); }

    bool Answer(const QString& text) {
        asked << text;
        return answers.contains(text) ? answers.value(text) : unlistedAnswer;
    }

    QHash<QString, bool> answers;
    bool unlistedAnswer = true; // the answer to a question not in answers
    std::function<int(QDialog&)> modal;
    QStringList asked;
    QStringList shown; // messages and warnings
    QStringList warnings;
    QStringList errors;
};

// Fills the new-log window as the operator does and presses Create. The call
// comes first: the description follows it until it is typed over.
inline std::function<int(QDialog&)> CreateLog(const QString& name, const QString& call,
                                              const QString& grid = {}) {
    return [=](QDialog& dialog) {
        auto& form = dynamic_cast<TNewLogForm&>(dialog);
        form.Fields->ECall->setText(call);
        form.Fields->eDescription->setText(name);
        form.Fields->eGrid->setText(grid);
        form.Fields->GridExit();
        form.Fields->cbSet->setCurrentIndex(form.Fields->cbSet->findText(QStringLiteral("1")));
        form.CreateButton->click();
        return form.result();
    };
}
