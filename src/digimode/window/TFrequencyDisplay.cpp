#include "digimode/window/TFrequencyDisplay.h"

#include "core/FrequencyConversion.h"
#include "widgets/EventFilterRemoval.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

TFrequencyDisplay::TFrequencyDisplay(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FrequencyDisplay"));
    setWindowTitle(QStringLiteral("Frequency"));
    Panel1.setObjectName(QStringLiteral("Panel1"));
    Panel1.setCursor(Qt::SizeAllCursor);
    Panel1.setAutoFillBackground(true);
    QPalette frame = Panel1.palette();
    frame.setColor(QPalette::Window, Qt::black);
    frame.setColor(QPalette::WindowText, Qt::green);
    Panel1.setPalette(frame);
    Panel1.installEventFilter(this);

    QFont digitFont(QStringLiteral("Monospace"));
    digitFont.setStyleHint(QFont::Monospace);
    digitFont.setPixelSize(20);
    digitFont.setBold(true);
    auto* digits = new QHBoxLayout;
    digits->setSpacing(0);
    digits->setContentsMargins(4, 2, 4, 0);
    digits->addStretch();
    for (int i = 0; i < FrequencyDial::kDigits; ++i) {
        QLabel& digit = Image[size_t(i)];
        digit.setObjectName(QStringLiteral("Image%1").arg(i + 1));
        digit.setFixedSize(16, 23);
        digit.setAlignment(Qt::AlignCenter);
        digit.setFont(digitFont);
        digit.setCursor(Qt::PointingHandCursor);
        digit.installEventFilter(this);
        digits->addWidget(&digit);
        if (i == 1)
            digits->addWidget(&ImageSep);
        if (i == 4)
            digits->addWidget(&ImageSep1);
    }
    digits->addStretch();
    for (QLabel* sep : {&ImageSep, &ImageSep1}) {
        sep->setFont(digitFont);
        sep->setFixedSize(8, 23);
        sep->setAlignment(Qt::AlignCenter);
    }

    QFont buttonFont = font();
    buttonFont.setPixelSize(9);
    auto* bands = new QHBoxLayout;
    bands->setSpacing(0);
    bands->setContentsMargins(1, 0, 1, 1);
    for (int tag = 0; tag < FrequencyDial::kBands; ++tag) {
        QToolButton& button = SpeedButton[size_t(tag)];
        button.setObjectName(QStringLiteral("SpeedButton%1").arg(tag + 1));
        button.setText(FrequencyDial::BandCaption(tag));
        button.setCheckable(true);
        button.setFont(buttonFont);
        button.setFixedSize(17, 20);
        connect(&button, &QToolButton::clicked, this, [this, tag] {
            // One group: a pressed button raises the others; all may be up.
            for (int other = 0; other < FrequencyDial::kBands; ++other)
                if (other != tag)
                    SpeedButton[size_t(other)].setChecked(false);
            SetFrequency(FrequencyDial::BandFrequency(tag));
        });
        bands->addWidget(&button);
    }

    auto* panel = new QVBoxLayout(&Panel1);
    panel->setSpacing(2);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addLayout(digits);
    panel->addLayout(bands);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&Panel1);
    setFixedSize(178, 51);
    SetFrequency(0);
}

TFrequencyDisplay::~TFrequencyDisplay() {
    RemoveEventFilters(*this);
}

void TFrequencyDisplay::SetFrequency(int value) {
    dial_.SetFrequency(value);
    const auto digits = dial_.Digits();
    for (int i = 0; i < FrequencyDial::kDigits; ++i)
        Image[size_t(i)].setText(QString::number(digits[size_t(i)]));
    // The place keeps its width while the tens of MHz are 0.
    Image[0].setText(dial_.LeadingDigitVisible() ? QString::number(digits[0]) : QString());
    emit FrequencyChanged(dial_.DialHz(), dial_.Lsb());
}

int TFrequencyDisplay::DigitAt(const QPoint& globalPos) const {
    for (int i = 0; i < FrequencyDial::kDigits; ++i) {
        const QLabel& digit = Image[size_t(i)];
        if (digit.rect().contains(digit.mapFromGlobal(globalPos)))
            return i;
    }
    return -1;
}

bool TFrequencyDisplay::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        for (int i = 0; i < FrequencyDial::kDigits; ++i) {
            if (watched == &Image[size_t(i)]) {
                dial_.Step(i, mouse->button() == Qt::LeftButton);
                SetFrequency(dial_.FFrequency);
                return true;
            }
        }
        if (watched == &Panel1)
            FDrag = mouse->position().toPoint();
    } else if (event->type() == QEvent::MouseMove && watched == &Panel1) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() & Qt::LeftButton)
            move(pos() + mouse->position().toPoint() - FDrag);
    }
    return QWidget::eventFilter(watched, event);
}

void TFrequencyDisplay::wheelEvent(QWheelEvent* event) {
    const int digit = DigitAt(event->globalPosition().toPoint());
    if (digit >= 0 && event->angleDelta().y() != 0) {
        dial_.Step(digit, event->angleDelta().y() > 0);
        SetFrequency(dial_.FFrequency);
    }
    event->accept();
}

void TFrequencyDisplay::closeEvent(QCloseEvent* event) {
    bool ok = false;
    const QString band = FrequencyToDigiBand(dial_.MegahertzText(), &ok);
    if (ok && !band.isEmpty() && band != QStringLiteral("0"))
        emit BandChosen(band);
    SetFrequency(0);
    for (QToolButton& button : SpeedButton)
        button.setChecked(false);
    QWidget::closeEvent(event);
}
