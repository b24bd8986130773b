#pragma once

#include <QString>

class QAbstractItemModel;
class QPrinter;

// The award manager's cross-tab on paper: the title over a ruled table of
// every column and row as the grid shows them.
namespace AwardCrossTabPrint {

QString Html(const QAbstractItemModel& model, const QString& title);
void Print(QPrinter& printer, const QAbstractItemModel& model, const QString& title);

} // namespace AwardCrossTabPrint
