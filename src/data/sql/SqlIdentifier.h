#pragma once

#include <QString>

// Identifiers put into SQL text: always double-quoted, embedded quotes doubled.
namespace SqlIdentifier {

QString Quote(const QString& name);

// Letters, digits and '_' only, not starting with a digit.
bool IsPlain(const QString& name);

} // namespace SqlIdentifier
