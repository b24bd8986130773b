#include "core/FileHelpers.h"

#include "core/TextHelpers.h"
#include "platform/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int MaxKeyboardLayouts = 40;
constexpr qint64 TailBlockSize = 2000;
// The file name the build gives the program, whatever the running file is called.
constexpr QLatin1String ProgramFileName("vornik");

QString LanguageOfLayout(const QString& layout) {
    // XKB layouts are named by country ("us", "ua") or by language ("ru");
    // the country names whose language the locale data would guess wrong:
    static const QHash<QString, QString> countryLanguages{
        {"us", "en"}, {"gb", "en"}, {"au", "en"}, {"ca", "en"}, {"ua", "uk"},    {"by", "be"},
        {"cz", "cs"}, {"se", "sv"}, {"dk", "da"}, {"ee", "et"}, {"gr", "el"},    {"il", "he"},
        {"jp", "ja"}, {"kz", "kk"}, {"rs", "sr"}, {"si", "sl"}, {"latam", "es"}, {"br", "pt"}};
    const QString code = layout.section('(', 0, 0).trimmed().toLower();
    const QLocale::Language named = QLocale::codeToLanguage(countryLanguages.value(code, code));
    if (named != QLocale::AnyLanguage)
        return QLocale::languageToString(named);
    const QLocale::Territory territory = QLocale::codeToTerritory(code.toUpper());
    if (territory != QLocale::AnyTerritory) {
        const QLocale locale(QLocale::AnyLanguage, territory);
        if (locale.language() != QLocale::C)
            return QLocale::languageToString(locale.language());
    }
    return layout;
}

} // namespace

void AppendToRxLog(const QString& text, const QString& namePrefix, const QDateTime& utcNow) {
    const QString folder = DataFolder::Resolve(QStringLiteral("Rxlog"));
    if (!QDir().mkpath(folder))
        return;
    const QDateTime utc = utcNow.toUTC();
    // The prefix comes from callers' settings: it must not lead out of the folder.
    const QString name = RemoveIllegalFileNameChars(namePrefix) +
                         utc.toString(QStringLiteral("ddMMyyyy_hh")) + QStringLiteral(".log");
    QFile file(folder + '/' + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(text.toUtf8() + "\r\n");
}

QString ShortVersionText(const QString& version) {
    QStringList words = version.trimmed().split('.');
    while (words.size() < 4)
        words << QStringLiteral("0");
    for (QString& word : words) {
        if (word.isEmpty())
            word = QStringLiteral("0");
    }
    return words[0] + '.' + words[1] + words[2] + '-' + words[3];
}

QString GetFileVersionText(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    const QString ownName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const bool own =
        name.compare(ProgramFileName, Qt::CaseInsensitive) == 0 || (!ownName.isEmpty() && name == ownName);
    const QString version = own ? QCoreApplication::applicationVersion() : QString();
    return ShortVersionText(version.isEmpty() ? QStringLiteral("0.0.0.0") : version);
}

QString ProgramVersionText() {
    return GetFileVersionText(QCoreApplication::applicationFilePath()).trimmed();
}

void ReadLastLines(int count, QStringList& lines, const QString& fileName) {
    QFile file(fileName);
    if (lines.size() >= count || !file.open(QIODevice::ReadOnly))
        return;
    qint64 position = file.size();
    QByteArray carry; // start of a line cut by the block read before
    bool atFileEnd = true;
    while (position > 0 && lines.size() < count) {
        const qint64 size = std::min(TailBlockSize, position);
        position -= size;
        if (!file.seek(position))
            return;
        QList<QByteArray> parts = (file.read(size) + carry).split('\n');
        carry = position > 0 ? parts.takeFirst() : QByteArray();
        if (atFileEnd && !parts.isEmpty() && parts.last().isEmpty())
            parts.removeLast(); // the file's final line break ends no further line
        atFileEnd = false;
        for (qsizetype i = parts.size() - 1; i >= 0 && lines.size() < count; --i) {
            QByteArray line = parts.at(i);
            if (line.endsWith('\r'))
                line.chop(1);
            lines << QString::fromUtf8(line);
        }
    }
}

QList<KeyboardLayout> ListKeyboardLayouts(const QString& keyboardConfig) {
    QList<KeyboardLayout> layouts;
    QFile file(keyboardConfig);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return layouts;
    static const QRegularExpression setting(QStringLiteral("^\\s*XKBLAYOUT\\s*=\\s*\"?([^\"#]*)\"?"));
    while (!file.atEnd()) {
        const QRegularExpressionMatch match = setting.match(QString::fromUtf8(file.readLine()));
        if (!match.hasMatch())
            continue;
        const QStringList codes = match.captured(1).split(',', Qt::SkipEmptyParts);
        for (const QString& code : codes) {
            if (layouts.size() >= MaxKeyboardLayouts)
                break;
            layouts.append({LanguageOfLayout(code.trimmed()), code.trimmed()});
        }
        break;
    }
    return layouts;
}
