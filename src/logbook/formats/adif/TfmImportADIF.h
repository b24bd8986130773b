#pragma once

#include "logbook/formats/adif/AdifImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

class FormStorage;

// "Import from ADIF-format": the file and the choices of an ADIF import. The
// file name, "Remove Duplicates", "Save time" and the code page of text that
// is not UTF-8 (at first the one of the user's locale) are kept between runs.
class TfmImportADIF : public QDialog {
    Q_OBJECT
public:
    explicit TfmImportADIF(FormStorage& storage, QWidget* parent = nullptr);

    QString FileName() const { return feADIFFile.text().trimmed(); }
    void SetFileName(const QString& path) { feADIFFile.setText(path); }
    AdifImportOptions Options() const;

    void accept() override;

    QLineEdit feADIFFile;
    QPushButton btBrowse{QStringLiteral("...")};
    QCheckBox ConputeDXCCfromCallsign{QStringLiteral("Compute DXCC from callsign ")};
    QCheckBox cbRemoveDuplicates{QStringLiteral("Remove Duplicates")};
    QRadioButton TimeOff{QStringLiteral("TIME_OFF (QSO)")};
    QRadioButton TimeOn{QStringLiteral("TIME_ON  (QSO)")};
    QPlainTextEdit Comment;
    QComboBox CodePage;

private:
    void Browse();

    FormStorage& storage_;
};
