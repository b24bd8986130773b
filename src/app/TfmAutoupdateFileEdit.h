#pragma once

#include "core/AutoupdateFile.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// One entry of the auto-update files: its address, the folder and name of
// the local copy and whether the start-up fetches it. Checks nothing.
class TfmAutoupdateFileEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfmAutoupdateFileEdit(QWidget* parent = nullptr);

    void SetRecord(const TAutoupdateFileRecord& record);
    // The entry as typed, with no Last-Modified text.
    TAutoupdateFileRecord Record() const;

    QLineEdit* URL = nullptr;
    QLineEdit* Location = nullptr;
    QToolButton* LocationButton = nullptr; // the folder picker
    QLineEdit* FileName = nullptr;
    QCheckBox* cbAutoStart = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void PickFolder();
};
