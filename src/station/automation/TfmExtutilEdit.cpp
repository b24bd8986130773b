#include "station/automation/TfmExtutilEdit.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>

TfmExtutilEdit::TfmExtutilEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmExtutilEdit"));
    setWindowTitle(QStringLiteral("Utility"));
    edTitle.setObjectName(QStringLiteral("edTitle"));
    edProgramm.setObjectName(QStringLiteral("edProgramm"));
    cbAutoStart.setObjectName(QStringLiteral("cbAutoStart"));
    auto* program = new QHBoxLayout;
    program->addWidget(&edProgramm);
    program->addWidget(&btProgramm);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Title"), &edTitle);
    form->addRow(QStringLiteral("Programm"), program);
    form->addRow(&cbAutoStart);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(&btProgramm, &QPushButton::clicked, this, &TfmExtutilEdit::ChooseProgram);
}

void TfmExtutilEdit::ChooseProgram() {
    // Any file may be a program here: executables, scripts.
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Programm"), edProgramm.text());
    if (!path.isEmpty())
        ProgramChosen(path);
}

void TfmExtutilEdit::ProgramChosen(const QString& path) {
    edProgramm.setText(path);
    edTitle.setText(QFileInfo(path).fileName());
}
