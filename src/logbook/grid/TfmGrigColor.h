#pragma once

#include "logbook/grid/QslColorSettings.h"

#include <QDialog>

class ColorButton;
class QCheckBox;
class QComboBox;
class QPushButton;

// "QSL CFM Log Color": the operator's choice of the QSL colours of the log
// grids. Saving (the button or closing the window) hands the settings to the
// owner, which stores them and repaints the grids.
class TfmGrigColor : public QDialog {
    Q_OBJECT
public:
    explicit TfmGrigColor(QWidget* parent = nullptr);

    // Loads the controls from the stored settings and applies the scheme choice.
    void SetSettings(const QslColorSettings& settings);
    QslColorSettings Settings() const;

    // Scheme 1 enables its column lists and colours; the older scheme its own three.
    void chk1Click();
    void btn1Click();

signals:
    void Saved(const QslColorSettings& settings);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ColorButton* AddColor(const char* name, const QString& label, class QGridLayout* grid, int row,
                          int column);

    QCheckBox* chk1_;
    QPushButton* btn1_;
    QComboBox* cbbAColumnQSL_;
    QComboBox* cbbAColumnQSLs_;
    ColorButton* transparentColor_;
    QList<ColorButton*> schemeOneColors_; // "QSLGridColor2" to "QSLGridColor8"
    QList<ColorButton*> olderColors_;     // "QSLGridColor9" to "QSLGridColor11"
    ColorButton* sentColor_;
    ColorButton* queuedColor_;
    ColorButton* doNotSendColor_;
};
