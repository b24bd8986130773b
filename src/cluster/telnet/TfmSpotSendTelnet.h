#pragma once

#include <QDialog>
#include <QLineEdit>

// "Spot send telnet": the spot the operator confirms before it goes to the node.
class TfmSpotSendTelnet : public QDialog {
    Q_OBJECT
public:
    explicit TfmSpotSendTelnet(QWidget* parent = nullptr);

    QLineEdit SpotDxcall;
    QLineEdit SpotFreq;
    QLineEdit SpotInfo;
};
