#pragma once

#include "logbook/grid/QslColorSettings.h"

#include <QString>

class FormStorage;

// Reads and writes the QSL colour choices of the log grids under their stored
// value names, from one list of names so reading and saving cannot drift apart.
namespace QslColorStore {

QslColorSettings Read(const FormStorage& storage, const QString& window);
void Save(FormStorage& storage, const QString& window, const QslColorSettings& colors);

} // namespace QslColorStore
