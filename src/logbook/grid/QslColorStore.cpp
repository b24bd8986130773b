/*
 * Moves a QslColorSettings to and from FormStorage for a given window. The integer colours run
 * through one table that pairs each stored name with a struct member, while the scheme flag and
 * the two column names are handled singly. Read starts from the struct's defaults and passes them
 * as fallbacks, so it needs no earlier Save.
 */
#include "logbook/grid/QslColorStore.h"

#include "widgets/FormStorage.h"

namespace QslColorStore {

namespace {

// Member points into the struct rather than at an object, so one table serves any
// QslColorSettings.
struct ColorValue {
    const char* Name;
    int QslColorSettings::*Member;
};

// A new integer colour needs only a row here to be both read and saved. The names are storage
// keys: changing one leaves the value already stored under it unread.
constexpr ColorValue kColors[] = {
    {"QSLGridTransparentColor", &QslColorSettings::TransparentColor},
    {"QSLGridColor2", &QslColorSettings::CardLotwEqslColor},
    {"QSLGridColor3", &QslColorSettings::CardColor},
    {"QSLGridColor4", &QslColorSettings::LotwColor},
    {"QSLGridColor5", &QslColorSettings::EqslColor},
    {"QSLGridColor6", &QslColorSettings::CardLotwColor},
    {"QSLGridColor7", &QslColorSettings::CardEqslColor},
    {"QSLGridColor8", &QslColorSettings::LotwEqslColor},
    {"QSLGridColor9", &QslColorSettings::ConfirmedColor},
    {"QSLGridColor10", &QslColorSettings::ConfirmedSentColor},
    {"QSLGridColor11", &QslColorSettings::EqslCallColor},
    {"QSLGridColorSent", &QslColorSettings::SentColor},
    {"QSLGridColorQueued", &QslColorSettings::QueuedColor},
    {"QSLGridColorSentDonotsend", &QslColorSettings::DoNotSendColor},
};

// These spellings are storage keys too and must stay exactly as they are.
const QString kNewScheme = QStringLiteral("QSLGridColorNewShema");
const QString kReceivedColumn = QStringLiteral("cbbAColumnNaleQSL");
const QString kSentColumn = QStringLiteral("cbbAColumnNaleQSLs");

} // namespace

QslColorSettings Read(const FormStorage& storage, const QString& window) {
    QslColorSettings colors;
    colors.NewScheme = storage.ReadValue(window, kNewScheme, false).toBool();
    colors.ReceivedColumn = storage.ReadValue(window, kReceivedColumn, colors.ReceivedColumn).toString();
    colors.SentColumn = storage.ReadValue(window, kSentColumn, colors.SentColumn).toString();
    // The member's default is still in place when it is passed as fallback. A stored value that is
    // not a number becomes 0, not the default.
    for (const ColorValue& value : kColors)
        colors.*value.Member =
            storage.ReadValue(window, QString::fromLatin1(value.Name), colors.*value.Member).toInt();
    return colors;
}

void Save(FormStorage& storage, const QString& window, const QslColorSettings& colors) {
    for (const ColorValue& value : kColors)
        storage.SaveValue(window, QString::fromLatin1(value.Name), colors.*value.Member);
    storage.SaveValue(window, kNewScheme, colors.NewScheme);
    storage.SaveValue(window, kReceivedColumn, colors.ReceivedColumn);
    storage.SaveValue(window, kSentColumn, colors.SentColumn);
}

} // namespace QslColorStore
