/*
 * Loads a skin's style sheet from the skin folder and puts it on the whole application.
 * SetSkinName reads the file and SetActive applies the text, so a skin can be chosen while
 * switched off and shown later. The two colours are searched for in the loaded text at each call.
 */
#include "app/SkinManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QRegularExpression>

namespace {

// Without a match the colour is invalid, which tells the callers to use their fallback.
QColor NamedColor(const QString& sheet, const char* name) {
    const QRegularExpression pattern(QLatin1String(name) + QStringLiteral(R"(:\s*(#[0-9A-Fa-f]{6}))"));
    const QRegularExpressionMatch match = pattern.match(sheet);
    return match.hasMatch() ? QColor(match.captured(1)) : QColor();
}

} // namespace

SkinManager::SkinManager(QString folder) : folder_(std::move(folder)) {
    // name_ already holds the default skin here; if its file cannot be read, the name stays and
    // the sheet is empty.
    SetSkinName(name_);
}

QStringList SkinManager::SkinNames() const {
    QStringList names;
    for (const QFileInfo& file :
         QDir(folder_).entryInfoList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name))
        names << file.completeBaseName();
    return names;
}

bool SkinManager::SetSkinName(const QString& name) {
    // Only a skin of the folder: the name never leads outside it.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QStringLiteral("..")))
        return false;
    QFile file(QDir(folder_).filePath(name + QStringLiteral(".qss")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    name_ = name;
    styleSheet_ = QString::fromUtf8(file.readAll());
    if (active_)
        SetActive(true);
    return true;
}

void SkinManager::SetActive(bool active) {
    active_ = active;
    // An empty sheet removes the skin.
    if (qApp)
        qApp->setStyleSheet(active ? styleSheet_ : QString());
}

QColor SkinManager::GlobalColor() const {
    const QColor color = NamedColor(styleSheet_, "GlobalColor");
    return color.isValid() ? color : QApplication::palette().color(QPalette::Window);
}

QColor SkinManager::EditTextColor() const {
    const QColor color = NamedColor(styleSheet_, "EditTextColor");
    return color.isValid() ? color : QColor(Qt::magenta);
}
