#pragma once

#include <QString>

#include <optional>

// The outside CW keyboard program's message: it writes loginput.ini (section
// "QSO") and then names, in LParam, the one key the log is to read, and may ask
// in WParam for the contact to be saved.
namespace CwTypeMessage {

enum class Target {
    Call,
    CallKeepGrid,
    Mode,
    Band,
    ReportSent,
    ReportReceived,
    Name,
    Qth,
    QslVia,
    Note,
    Grid,
    State,
    Iota,
    NumberReceived
};

struct Field {
    const char* Key;
    Target Where;
    QString Default;
};

// The field an LParam selects (an exact value, not a set of bits); nothing for any other value.
std::optional<Field> FieldFor(qint64 lParam);
// The value as the field takes it: blanks are removed except from free text.
QString Cleaned(const Field& field, const QString& value);
// The low byte of WParam 128, 129 or 130 asks for the contact to be saved.
bool SaveRequested(quint32 wParam);

} // namespace CwTypeMessage
