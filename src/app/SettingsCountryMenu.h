#pragma once

#include <QMenu>

// The Settings menu's one "Country" submenu, filled by the reference-table
// commands and the country-list downloads alike.
inline QMenu* SettingsCountryMenu(QMenu& settings) {
    const QString name = QStringLiteral("Countrymenu1");
    if (QMenu* found = settings.findChild<QMenu*>(name, Qt::FindDirectChildrenOnly))
        return found;
    QMenu* country = settings.addMenu(QStringLiteral("Country"));
    country->setObjectName(name);
    return country;
}
