#pragma once

#include <QString>
#include <stdexcept>

// A failed database statement or file check; the message is what the user sees.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message);
    QString Message() const { return message_; }

private:
    QString message_;
};
