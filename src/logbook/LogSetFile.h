#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// asets.dat in the data folder: one log-set name per line, the choices of the
// log-set lists. The operator edits it as text.
namespace LogSetFile {

QString Path();

// The trimmed, non-empty lines in file order. Nothing, with *error, when the
// file cannot be read.
std::optional<QStringList> Read(QString* error = nullptr);

// Creates the file empty when it is missing, so an editor can open it. False
// with *error when it cannot be made.
bool EnsureExists(QString* error = nullptr);

} // namespace LogSetFile
