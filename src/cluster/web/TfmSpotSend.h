#pragma once

#include <QDialog>
#include <QLineEdit>

// "Send spot": the web spot the operator confirms before it is sent.
class TfmSpotSend : public QDialog {
    Q_OBJECT
public:
    explicit TfmSpotSend(QWidget* parent = nullptr);

    QLineEdit SpotDxcall;
    QLineEdit SpotMycall;
    QLineEdit SpotFreq;
    QLineEdit SpotInfo;
};
