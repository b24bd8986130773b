#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "fmQSL Info": asks for the QSL text and the QSL route that "QSL info" writes.
class TfmQSLInfo : public QDialog {
    Q_OBJECT
public:
    TfmQSLInfo(const QString& info, const QString& via, QWidget* parent = nullptr);

    QLineEdit* eQSLinfo;
    QLineEdit* eQSLvia;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};
