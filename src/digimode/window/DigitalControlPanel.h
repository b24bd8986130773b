#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>

#include <array>

// The control panel at the top of the digital-mode window: AFC, speed,
// band-pass filter, timing correction, mode, custom filter, filter order and
// the displayed frequency width. The window connects the controls; each
// button group's ids are the buttons' tags (BPF 0..3, custom filter 0..3,
// width in Hz).
class DigitalControlPanel : public QWidget {
    Q_OBJECT
public:
    explicit DigitalControlPanel(QWidget* parent = nullptr);
    ~DigitalControlPanel() override;

    QGroupBox AFCGoupBox{QStringLiteral("AFC")};
    QSpinBox AFCWidth;
    QSpinBox AFCLevel;
    QGroupBox SpeedGroup{QStringLiteral("Speed")};
    QComboBox CBSpeed;
    QGroupBox BpfGroup{QStringLiteral("BPF")};
    std::array<QToolButton, 4> BtnBPF;
    QButtonGroup BpfButtons;
    QGroupBox TimingGroup{QStringLiteral("Timing(ppm)")};
    QToolButton ATCbtn;
    QLineEdit LTiming;
    QGroupBox ModeGroup{QStringLiteral("Mode")};
    QLabel Mode3;
    QGroupBox CustomFilterGroup{QStringLiteral("Custom Filter")};
    std::array<QToolButton, 4> KFbtn;
    QButtonGroup CustomFilterButtons;
    QGroupBox FilterOrderGroup{QStringLiteral("Filter order")};
    QSpinBox RxSpinEdit1;
    QGroupBox GroupBox8{QStringLiteral("Freq width")};
    std::array<QToolButton, 4> FreqWith;
    QButtonGroup FreqWidthButtons;

signals:
    // A click on the group "Mode" itself.
    void ModeGroupClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
