#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

// One Tools menu item: its title, program and auto start. A program chosen
// with the file button gives its file name as the title.
class TfmExtutilEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfmExtutilEdit(QWidget* parent = nullptr);

    QLineEdit edTitle;
    QLineEdit edProgramm;
    QPushButton btProgramm{QStringLiteral("...")};
    QCheckBox cbAutoStart{QStringLiteral("Auto start")};

    void ProgramChosen(const QString& path);

private:
    void ChooseProgram();
};
