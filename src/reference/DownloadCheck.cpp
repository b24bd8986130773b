/*
 * Decides by a file's name which test its content must pass, and reports the result as a text that
 * is empty on success. Check first compares the name with the country file, the known tables and
 * the call lists, then falls back to the suffix, and last to a test for a web page. ForFile and
 * ForArchive wrap these tests as callables that a download can run later on its finished file.
 */
#include "reference/DownloadCheck.h"

#include "data/log/UserListFile.h"
#include "platform/ZipArchive.h"
#include "reference/AdoXmlTable.h"
#include "reference/CtyDatFile.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

struct TableFile {
    const char* Name;
    const char* KeyColumn;
};

// The reference tables that come from the internet, each with the column its loader cannot do without.
constexpr TableFile kTables[] = {
    {"CountryDataEx.xml", "ARRLPrefix"}, {"UniqueCalls.xml", "Callsign"}, {"Province.xml", "Prefix"},
    {"ManagerList.xml", "Call"},         {"modes.xml", "Mode"},
};

constexpr const char* kCallLists[] = {"LoTW_Data.txt", "AGMemberList.txt"};

bool NameIs(const QString& name, const char* known) {
    return name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0;
}

// An unopenable file gives an empty head, which IsWebPage does not take for a page;
// CheckCountryFile then reports it through its own read.
QByteArray Head(const QString& path, qint64 size) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
}

// Leading white space is trimmed and case ignored, so a reply of blank lines followed by
// "<!DOCTYPE HTML" is recognised.
bool IsWebPage(const QByteArray& head) {
    const QByteArray start = head.trimmed().left(64).toLower();
    return start.startsWith("<!doctype html") || start.startsWith("<html") || start.startsWith("<head") ||
           start.startsWith("<body");
}

QString CheckCountryFile(const QString& path) {
    if (IsWebPage(Head(path, 1024)))
        return QStringLiteral("a web page came in place of the country file");
    std::vector<TCtyRecord> records;
    if (!CtyDatFile::Read(path, records))
        return QStringLiteral("the file cannot be read");
    if (records.empty())
        return QStringLiteral("the file holds no country of a country file");
    return {};
}

QString CheckTable(const QString& path, const char* keyColumn) {
    AdoXmlTable table;
    QString error;
    if (!table.Read(path, &error))
        return QStringLiteral("no table: %1").arg(error);
    // The column is tested before the rows, so a table lacking both is reported for the column.
    if (table.ColumnIndex(QString::fromLatin1(keyColumn)) < 0)
        return QStringLiteral("the table has no column %1").arg(QLatin1String(keyColumn));
    if (table.RowCount() == 0)
        return QStringLiteral("the table holds no rows");
    return {};
}

QString CheckXml(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("the file cannot be read");
    QXmlStreamReader xml(&file);
    // Errors such as a missing end tag show only when the reader gets there, so the whole file is
    // read. atEnd also turns true on an error, which ends the loop.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return QStringLiteral("no XML: %1 in line %2").arg(xml.errorString()).arg(xml.lineNumber());
    return {};
}

QString CheckArchive(const QString& path) {
    QStringList names;
    QString error;
    if (!ZipArchive::List(path, &names, &error))
        return error;
    if (names.isEmpty())
        return QStringLiteral("the archive holds no file");
    return {};
}

} // namespace

namespace DownloadCheck {

QString Check(const QString& fileName, const QString& path) {
    // Only the last path part counts, so a full target path and a bare name choose the same test:
    // "db/Province.xml" is checked as "Province.xml". The known names must come before the
    // suffixes, or that file would only be tested for well-formed XML.
    const QString name = QFileInfo(fileName).fileName();
    if (NameIs(name, "cty.dat"))
        return CheckCountryFile(path);
    for (const TableFile& table : kTables) {
        if (NameIs(name, table.Name))
            return CheckTable(path, table.KeyColumn);
    }
    for (const char* list : kCallLists) {
        if (NameIs(name, list)) {
            QString reason;
            return UserListFile::FileLooksLikeCallList(path, &reason) ? QString() : reason;
        }
    }
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == QLatin1String("zip"))
        return CheckArchive(path);
    if (suffix == QLatin1String("xml"))
        return CheckXml(path);
    // Here a web page is the expected content, so the test below must not see these files.
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
        return {};
    if (IsWebPage(Head(path, 1024)))
        return QStringLiteral("a web page came in place of %1").arg(name);
    return {};
}

TDownloadUrl::Check ForFile(const QString& fileName) {
    // The name is captured by value because the check runs after ForFile has returned.
    return [fileName](const QString& path) { return Check(fileName, path); };
}

TDownloadUrl::Check ForArchive() {
    return [](const QString& path) { return CheckArchive(path); };
}

} // namespace DownloadCheck
