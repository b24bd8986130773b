/*
 * Raises the abort flag on an Esc press while Adm() is not null, and passes the event on
 * unconsumed.
 */
#include "app/EscAbortFilter.h"

#include "data/TAdm.h"

#include <QKeyEvent>

EscAbortFilter::EscAbortFilter(QObject* parent) : QObject(parent) {}

bool EscAbortFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && Adm())
        Adm()->AbortRequested = true;
    return QObject::eventFilter(watched, event);
}
