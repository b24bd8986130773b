/*
 * Keeps the message as UTF-8 for what() and as a QString.
 */
#include "data/sql/DatabaseError.h"

DatabaseError::DatabaseError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}
