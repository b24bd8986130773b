#pragma once

#include "logbook/qsl/QslPrintSettings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "QSL Print Setup": the card messages, the queue options, the SWL text
// around "<CALL>" and the label program. The caller stores Settings() on OK.
class TfmQSLPrintSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfmQSLPrintSetup(const QslPrintSettings& settings, QWidget* parent = nullptr);

    QslPrintSettings Settings() const;

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QCheckBox* cboneline;
    QCheckBox* SortQSL;
    QLineEdit* eQSLinfoSWL;
    QLineEdit* eQSLinfoSWL1;
    QLineEdit* eLabelProgram;
    QLineEdit* eLabelArguments;
    QPushButton* OkButton;
    QPushButton* CancelButton;

private:
    QslPrintSettings settings_;
};
