/*
 * Paints the frameless start-up window and keeps one program-wide pointer to it. The constructor
 * fixes the size, lays three labels over the painted background, lets FormCreate fill the version
 * and file date, and centres the window on its screen. paintEvent draws the gradient, the titles
 * and the border beneath the labels. SetFmSplash registers a window from outside, and the
 * destructor withdraws it again.
 */
#include "app/TFmSplash.h"

#include "core/FileHelpers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {

// Holds no ownership: SetFmSplash replaces the pointer without deleting the window it named
// before.
TFmSplash* g_fmSplash = nullptr;

constexpr int ClientWidth = 401;
constexpr int ClientHeight = 108;

} // namespace

TFmSplash* FmSplash() {
    return g_fmSplash;
}
void SetFmSplash(TFmSplash* splash) {
    g_fmSplash = splash;
}

TFmSplash::TFmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), lbVersion(this),
      LVersion(this), InfoLabel(this) {
    setObjectName(QStringLiteral("FmSplash"));
    setFixedSize(ClientWidth, ClientHeight);

    QPalette light = palette();
    light.setColor(QPalette::WindowText, QColor(235, 240, 250));
    for (QLabel* label : {&lbVersion, &LVersion, &InfoLabel})
        label->setPalette(light);
    lbVersion.setGeometry(16, 62, 180, 16);
    // The width leaves the same 16 pixels free on the right as on the left: 200 + (401 - 216) =
    // 385 of 401.
    LVersion.setGeometry(200, 62, ClientWidth - 216, 16);
    LVersion.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    InfoLabel.setGeometry(8, 84, ClientWidth - 16, 18);
    InfoLabel.setAlignment(Qt::AlignCenter);
    InfoLabel.setText(QStringLiteral("..."));

    FormCreate();
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

TFmSplash::~TFmSplash() {
    // Destroying a window that is not the registered one must leave the pointer alone.
    if (g_fmSplash == this)
        g_fmSplash = nullptr;
}

void TFmSplash::FormCreate() {
    lbVersion.setText(ProgramVersionText());
    const QFileInfo program(QCoreApplication::applicationFilePath());
    LVersion.setText(program.lastModified().toString(QStringLiteral("( dd.MM.yyyy hh:mm)")));
}

void TFmSplash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0.0, QColor(18, 52, 96));
    sky.setColorAt(1.0, QColor(6, 20, 42));
    painter.fillRect(rect(), sky);

    QFont title = font();
    title.setPointSize(20);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(QColor(250, 250, 255));
    painter.drawText(QRect(16, 8, width() - 32, 36), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("VORNIK Zur 3"));

    QFont subtitle = font();
    subtitle.setItalic(true);
    painter.setFont(subtitle);
    painter.setPen(QColor(160, 190, 230));
    painter.drawText(QRect(16, 40, width() - 32, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Station logbook"));

    painter.setPen(QColor(60, 100, 150));
    // An outline drawn with a pen ends one pixel beyond its rectangle, so the full rect would lose
    // its right and bottom lines outside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
