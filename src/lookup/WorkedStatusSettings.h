#pragma once

#include "lookup/WorkedIndex.h"

#include <QAction>
#include <QObject>

class FormStorage;

// The menu items that decide what the worked-status display tells about
// confirmations, each kept in the main window's settings store as
// "<item>_Checked" and checked on a first start.
class WorkedStatusSettings : public QObject {
    Q_OBJECT
public:
    WorkedStatusSettings(FormStorage& storage, const QString& window, QObject* parent = nullptr);

    QAction ShowQSLinfo;      // "Show the QSL info"
    QAction cbUseeQSL;        // a QSL card confirms
    QAction cbUseeLotW;       // LoTW confirms
    QAction cbUseeQSLcc;      // eQSL confirms
    QAction TakeintoQSLMode1; // only confirmations in the entry's mode count
    QAction TakeintoQSLBand1; // only confirmations on the entry's band count
    // The spot grids colour calls by their worked status.
    QAction Showthecolorofthestatusofthecallsign1;

    QList<QAction*> Items();
    ConfirmationRules Rules() const;

signals:
    // An item was toggled: the display is shown again under the new choice.
    void Changed();
};
