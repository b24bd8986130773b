#pragma once

#include <QString>
#include <QStringList>

// What a mode change puts into both report drop-downs.
struct ReportChoice {
    QStringList List; // items of Reportsent and Reportrcvd
    QString Report;   // text of both
    QString Error;    // a report file that could not be read; empty when none
};
