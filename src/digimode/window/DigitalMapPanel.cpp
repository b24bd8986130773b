#include "digimode/window/DigitalMapPanel.h"

#include "digimode/window/DigitalWindowFrame.h"
#include "digimode/window/DigitalWindowHost.h"
#include "digimode/window/StoredViewCheck.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

DigitalMapPanel::DigitalMapPanel(DigitalWindowFrame& window) : QObject(&window), window_(window) {
    setObjectName(QStringLiteral("DigitalMapPanel"));
    MapPnel = new QWidget(&window.Panel11);
    MapPnel->setObjectName(QStringLiteral("MapPnel"));
    auto* holder = new QVBoxLayout(MapPnel);
    holder->setContentsMargins(0, 0, 0, 0);
    MapPnel->hide();
    if (auto* row = qobject_cast<QHBoxLayout*>(window.Panel11.layout()))
        row->addWidget(MapPnel);
    window.installEventFilter(this);
    window.Panel7.installEventFilter(this);
    window.Panel11.installEventFilter(this);
    Showmap1.setObjectName(QStringLiteral("Showmap1"));
    window.View1.addAction(&Showmap1);
    KeepViewCheck(Showmap1, window.Host().Storage(), false, [this](bool on) { Showmap1Click(on); }, this);
    // Closing gives the map back before the panel goes.
    connect(&window, &DigitalWindowFrame::Closed, this, [this] {
        closed_ = true;
        SetMapVisible(false);
    });
}

void DigitalMapPanel::Showmap1Click(bool on) {
    MapPnel->setVisible(on);
    MakeSquare();
    // Before the window shows, the main window hears of the stored check when it does.
    if (shown_)
        SetMapVisible(on);
}

void DigitalMapPanel::SetMapVisible(bool visible) {
    if (!visible)
        MapPnel->hide();
    if (mapVisible_ == visible)
        return;
    mapVisible_ = visible;
    emit MapVisibilityChanged(visible);
}

void DigitalMapPanel::MakeSquare() {
    if (Showmap1.isChecked())
        MapPnel->setFixedWidth(std::max(1, window_.Panel11.height()));
}

bool DigitalMapPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Show && !shown_) {
        shown_ = true;
        // Queued: the main window re-arranges itself after this window has shown.
        QTimer::singleShot(0, this, [this] {
            if (!closed_)
                SetMapVisible(Showmap1.isChecked());
        });
    }
    if (event->type() == QEvent::Resize && (watched == &window_.Panel7 || watched == &window_.Panel11))
        MakeSquare();
    return QObject::eventFilter(watched, event);
}
