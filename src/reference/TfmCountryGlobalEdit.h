#pragma once

#include "reference/ReferenceRecordDialog.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// Changes a few columns of several unique calls at once: each box says
// whether its column is written. OK writes the checked columns into the
// given rows before the dialog closes; rows no longer in the table are left out.
class TfmCountryGlobalEdit : public QDialog {
    Q_OBJECT
public:
    TfmCountryGlobalEdit(ReferenceTableFile& uniqueCalls, QList<int> rows, ReferenceDialogContext context,
                         QWidget* parent = nullptr);

    QCheckBox* cbCountry = nullptr;
    QLineEdit* Country = nullptr;
    QCheckBox* cbDXCC = nullptr;
    QLineEdit* DXCC = nullptr;
    QCheckBox* cbStartDate = nullptr;
    QCheckBox* StartDateChecked = nullptr;
    QDateEdit* StartDate = nullptr;
    QCheckBox* cbEndDate = nullptr;
    QCheckBox* EndDateChecked = nullptr;
    QDateEdit* EndDate = nullptr;
    QPushButton* ShowfARRLlist1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Cancel

    // The check boxes kept between uses.
    static const QStringList kStoredProperties;

public slots:
    // Takes the country and DXCC of a country from the picker.
    void ShowARRLlistExecute();
    // OK: writes the checked columns into every given row, then closes.
    void BitBtn2Click();

private:
    void ApplyToCurrentRow(int row);

    ReferenceTableFile& table_;
    QList<int> rows_;
    ReferenceDialogContext context_;
};
