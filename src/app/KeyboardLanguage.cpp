/*
 * Turns an XKB layout name into a language number through a fixed table, and reads the layout in
 * use as the first entry of the system's list.
 */
#include "app/KeyboardLanguage.h"

#include "core/FileHelpers.h"

#include <QHash>

int KeyboardLanguage::LanguageForLayout(const QString& xkbLayout) {
    static const QHash<QString, int> languages = {
        {QStringLiteral("ru"), 1}, {QStringLiteral("by"), 1}, {QStringLiteral("kz"), 1},
        {QStringLiteral("ua"), 1}, {QStringLiteral("es"), 2}, {QStringLiteral("cz"), 3},
        {QStringLiteral("pl"), 4}, {QStringLiteral("bg"), 6}, {QStringLiteral("pt"), 7},
        {QStringLiteral("it"), 8},
    };
    // A variant ("ru(phonetic)") counts as its layout.
    const QString layout = xkbLayout.section(QLatin1Char('('), 0, 0).trimmed().toLower();
    // "RU(phonetic)" is cut to "ru" and gives 1; an empty or unlisted name gives 0.
    return languages.value(layout, 0);
}

QString KeyboardLanguage::ActiveLayout() {
    const QList<KeyboardLayout> layouts = ListKeyboardLayouts();
    return layouts.isEmpty() ? QString() : layouts.first().Layout;
}
