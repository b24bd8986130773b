#include "digimode/window/TfmDrawWave.h"

#include "widgets/EventFilterRemoval.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

TfmDrawWave::TfmDrawWave(KeyingEnvelope& envelope, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      FSamples(KeyingEnvelope::WaveSampleCount + 1, 0), envelope_(envelope) {
    setObjectName(QStringLiteral("fmDrawWave"));
    setWindowTitle(QStringLiteral("Keying envelope"));
    setAttribute(Qt::WA_DeleteOnClose);
    PaintBox1.setFixedHeight(153);
    WaterfallDisplay.setFixedHeight(140);
    Memo1.setReadOnly(true);
    for (QWidget* box : {&PaintBox1, &WaterfallDisplay})
        box->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&PaintBox1);
    layout->addWidget(&WaterfallDisplay);
    layout->addWidget(&Memo1);
    resize(832, 472);
    points_.reserve(size_t(KeyingEnvelope::WaveSampleCount));

    Timer1.setSingleShot(true);
    Timer1.setInterval(2000);
    connect(&Timer1, &QTimer::timeout, this, [this] { FBusy = false; });
    Timer1.start();
}

TfmDrawWave::~TfmDrawWave() {
    RemoveEventFilters(*this);
}

void TfmDrawWave::ShowWave(const std::vector<int>& samples) {
    if (FBusy)
        return;
    const size_t count = std::min(samples.size(), FSamples.size());
    std::copy_n(samples.begin(), count, FSamples.begin());
    DrawKeyingWave();
}

void TfmDrawWave::DrawKeyingWave() {
    FBusy = true;
    std::vector<int> wave(FSamples.begin(), FSamples.begin() + KeyingEnvelope::WaveSampleCount);
    envelope_.Shape(wave);
    points_ = KeyingEnvelope::Points(wave, PaintBox1.width(), PaintBox1.height());
    PaintBox1.update();
    FBusy = false;
}

bool TfmDrawWave::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        if (watched == &PaintBox1)
            PaintEnvelope();
        else if (watched == &WaterfallDisplay)
            PaintWaterfallDisplay();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfmDrawWave::PaintEnvelope() {
    QPainter painter(&PaintBox1);
    painter.fillRect(PaintBox1.rect(), Qt::white);
    if (!points_.empty())
        painter.drawPolyline(points_.data(), int(points_.size()));
}

void TfmDrawWave::PaintWaterfallDisplay() {
    // The picture runs one pixel to the left on every repaint; the new column
    // is white with one blue pixel at the bottom.
    const QSize size = WaterfallDisplay.size();
    if (size.isEmpty())
        return;
    if (waterfall_.size() != size) {
        waterfall_ = QImage(size, QImage::Format_RGB32);
        waterfall_.fill(Qt::white);
    }
    if (size.width() > 1) {
        QImage moved = waterfall_.copy(1, 0, size.width() - 1, size.height());
        QPainter shift(&waterfall_);
        shift.drawImage(0, 0, moved);
    }
    for (int y = 0; y < size.height(); ++y)
        waterfall_.setPixelColor(size.width() - 1, y, Qt::white);
    waterfall_.setPixelColor(size.width() - 1, size.height() - 1, QColor(0, 0, 255));
    QPainter painter(&WaterfallDisplay);
    painter.drawImage(0, 0, waterfall_);
}

void TfmDrawWave::closeEvent(QCloseEvent* event) {
    // Granted only while drawing; an idle window stops drawing first.
    if (FBusy) {
        event->accept();
        return;
    }
    FBusy = true;
    event->ignore();
}
