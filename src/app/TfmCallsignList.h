#pragma once

#include "logbook/entry/CallsignList.h"

#include <QTreeView>
#include <QWidget>

// "Callsign List": the stations noted as heard, with their frequencies.
class TfmCallsignList : public QWidget {
    Q_OBJECT
public:
    explicit TfmCallsignList(QWidget* parent = nullptr);

    ::CallsignList Rows;
    QTreeView CallsignList;
};
