#pragma once

#include "core/QsoRecord.h"
#include "data/log/LogTableWriter.h"

#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

class QComboBox;
class QDateEdit;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QTimeEdit;

// "Edit QSO information": edits one stored contact and saves it through the
// log's writer, which derives the columns the row carries for the others.
class TfmEditQso : public QDialog {
    Q_OBJECT
public:
    // Reads the contact with this key; Loaded() is false when it is not in the log.
    TfmEditQso(LogTableWriter writer, qint64 key, QWidget* parent = nullptr);

    bool Loaded() const { return loaded_; }
    const QsoRecord& Record() const { return record_; }

    QLineEdit* CallSign;
    QDateEdit* QSODate;
    QTimeEdit* QSOTime;
    QComboBox* DBQSOBand; // the caller fills it with the entry panel's bands
    QLineEdit* QSOMode;
    QLineEdit* QSOReportSent;
    QLineEdit* QSOReportRecived;
    QLineEdit* OMName;
    QLineEdit* OMQTH;
    QLineEdit* State;
    QLineEdit* State1;
    QLineEdit* State2;
    QLineEdit* State3;
    QLineEdit* State4;
    QLineEdit* Grid;
    QLineEdit* IOTA;
    QLineEdit* QSLManager;
    QLineEdit* QSLInfo;
    QLineEdit* QSOAddInfo;
    QPushButton* SaveButton;
    QPushButton* CancelButton;

    // Stores the fields and ends with OK; a failed write keeps the dialog open.
    void SaveClick();

private:
    QLineEdit* AddText(const char* name, const QString& label, QString QsoRecord::*column);
    void ShowRecord();
    void TakeFields();

    LogTableWriter writer_;
    QsoRecord record_;
    bool loaded_ = false;
    std::vector<std::pair<QLineEdit*, QString QsoRecord::*>> texts_;
    QFormLayout* form_ = nullptr;
};
