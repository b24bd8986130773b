/*
 * Decodes the two numbers of the keyboard program's message without touching the entry itself.
 * FieldFor picks the key to read and its target, Cleaned prepares the value for that target, and
 * SaveRequested tells whether a save is wanted.
 */
#include "app/CwTypeMessage.h"

namespace CwTypeMessage {

std::optional<Field> FieldFor(qint64 lParam) {
    switch (lParam) {
    case 4:
        return Field{"Call", Target::Call, {}};
    case 8:
        return Field{"Mode", Target::Mode, QStringLiteral("SSB")};
    // 12 is a value of its own and does not mean 4 and 8 together.
    case 12:
        return Field{"Call", Target::CallKeepGrid, {}};
    case 16:
        return Field{"Band", Target::Band, {}};
    case 32:
        return Field{"RprtSent", Target::ReportSent, {}};
    case 64:
        return Field{"RprtRcvd", Target::ReportReceived, {}};
    case 128:
        return Field{"Name", Target::Name, {}};
    case 256:
        return Field{"QTH", Target::Qth, {}};
    case 512:
        return Field{"QSLVia", Target::QslVia, {}};
    case 1024:
        return Field{"Note", Target::Note, {}};
    case 2048:
        return Field{"Grid", Target::Grid, {}};
    case 4096:
        return Field{"State", Target::State, {}};
    case 8192:
        return Field{"IOTA", Target::Iota, {}};
    case 1048576:
        return Field{"NumberRcvd", Target::NumberReceived, {}};
    default:
        return std::nullopt;
    }
}

QString Cleaned(const Field& field, const QString& value) {
    switch (field.Where) {
    case Target::Name:
    case Target::Qth:
    case Target::Note:
    case Target::Mode:
        return value;
    default:
        // Blanks inside the value go too: "UA1 ABC" becomes "UA1ABC".
        return QString(value).remove(QLatin1Char(' '));
    }
}

bool SaveRequested(quint32 wParam) {
    // The higher bits are ignored: 385 is 256 + 129, so its low byte 129 asks for a save.
    const quint32 low = wParam & 0xFF;
    return low == 128 || low == 129 || low == 130;
}

} // namespace CwTypeMessage
