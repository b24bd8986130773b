#pragma once

#include "data/log/LogConfig.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;

// The on-line service accounts of a log: user names, passwords (shown masked)
// and the automatic-upload switches.
class LogServicesFields : public QWidget {
    Q_OBJECT
public:
    explicit LogServicesFields(QWidget* parent = nullptr);

    QLineEdit* EQSLUserName;
    QLineEdit* EQSLPassword;
    QCheckBox* AddeQSLlog;
    QLineEdit* HRDUserName;
    QLineEdit* HRDPassword; // the upload code
    QCheckBox* AddHRDlognet;
    QLineEdit* ELotWUserName;
    QLineEdit* ELotWPassword;
    QLineEdit* QRZCOMUserName;
    QLineEdit* QRZCOMPassword;
    QLineEdit* HamQTHUserName;
    QLineEdit* HamQTHPassword;

    // Shows config; not counted as an edit.
    void Fill(const LogConfig& config);
    void WriteTo(LogConfig& config) const;

signals:
    // The operator changed a field.
    void Edited();
};
