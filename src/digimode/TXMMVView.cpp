/*
 * Draw calls copy the engine's marks and render its spectrum into an image, and painting later
 * only shows that image. Mouse positions are matched against the marks of the last draw, so
 * pointer results agree with what is on screen. The level bar works alike, keeping one clamped
 * value between draws.
 */
#include "digimode/TXMMVView.h"

#include "digimode/MmvariEngine.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TXMMVView::TXMMVView(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setMinimumSize(100, 20);
}

ViewMarks TXMMVView::MarksOf(const MmvariEngine& engine)
{
    ViewMarks marks;
    // An inactive channel is entered as 0 rather than left out, so positions in the list still
    // match channel numbers.
    for (int ch = 0; ch < MmvariEngine::kChannels; ++ch)
        marks.channelCarriers.push_back(engine.ChannelActive(ch) == 1 ? engine.ChannelRxCarrier(ch) : 0);
    marks.txCarrier = engine.wTxCarrier();
    marks.notches = engine.Notches();
    marks.afcWidth = engine.wAFCWidth();
    return marks;
}

void TXMMVView::DrawFFT(const MmvariEngine& engine)
{
    marks_ = MarksOf(engine);
    picture_.Resize(size());
    picture_.DrawFFT(engine.SpectrumDb(), engine.SpectrumBinHz(), engine.ChannelRxCarrier(0), marks_);
    update();
}

void TXMMVView::DrawAFC(const MmvariEngine& engine, int channel)
{
    marks_ = MarksOf(engine);
    // The type stays set after this call; DrawFFT draws with whatever type the picture has.
    picture_.wType = ViewPicture::Afc;
    picture_.Resize(size());
    picture_.DrawFFT(engine.SpectrumDb(), engine.SpectrumBinHz(), engine.ChannelRxCarrier(channel), marks_);
    update();
}

void TXMMVView::ResetView()
{
    picture_.ResetView();
    update();
}

void TXMMVView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(rect(), picture_.Image());
}

void TXMMVView::resizeEvent(QResizeEvent*) { picture_.Resize(size()); }

void TXMMVView::Track(int x)
{
    mouseNotch_ = picture_.NotchAt(x, marks_);
    mouseChannel_ = picture_.ChannelAt(x, marks_);
}

void TXMMVView::mousePressEvent(QMouseEvent* event)
{
    const int x = int(event->position().x());
    // Updated before the signals, so a slot can already ask which notch or channel was pressed.
    Track(x);
    const int hz = int(std::lround(picture_.FrequencyAt(x)));
    if (event->button() == Qt::LeftButton)
        emit OnLMouseDown(hz);
    else if (event->button() == Qt::RightButton)
        emit OnRMouseDown(hz);
}

void TXMMVView::mouseMoveEvent(QMouseEvent* event) { Track(int(event->position().x())); }

TXMMVLvl::TXMMVLvl(QWidget* parent) : QWidget(parent) { setMinimumSize(8, 40); }

void TXMMVLvl::DrawLevel(const MmvariEngine& engine, int channel)
{
    level_ = std::clamp(engine.ChannelSN(channel), 0, 60);
    update();
}

void TXMMVLvl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // Integer scaling from the bottom up: level 30 in a bar 120 pixels high fills 60.
    const int h = height() * level_ / 60;
    p.fillRect(QRect(0, height() - h, width(), h), level_ >= 10 ? Qt::green : Qt::darkGreen);
}
