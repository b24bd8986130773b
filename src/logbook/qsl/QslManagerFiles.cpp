#include "logbook/qsl/QslManagerFiles.h"

#include "core/ProgressSink.h"
#include "platform/DbfTable.h"
#include "platform/ZipArchive.h"
#include "reference/AdoXmlTable.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <stdexcept>
#include <utility>

const QString QslManagerFiles::XmlName = QStringLiteral("ManagerList.xml");
const QString QslManagerFiles::ZipName = QStringLiteral("ManagerList.zip");

namespace {

// Most manager tables come from DOS programs and declare no code page.
constexpr const char* kUndeclaredDbfCodePage = "IBM866";

[[noreturn]] void FailManagerFile(const QString& text) {
    throw std::runtime_error(text.toStdString());
}

} // namespace

QslManagerFiles::QslManagerFiles(const SqlExecutor& db, ProgressSink& progress, bool& abortRequested)
    : db_(db), progress_(progress), abortRequested_(abortRequested) {}

QList<QslManagerList::Entry> QslManagerFiles::ReadDbf(const QString& path) {
    DbfTable table;
    if (!table.Open(path, kUndeclaredDbfCodePage))
        FailManagerFile(QStringLiteral("I can not open the table %1, might not set BDE\n%2")
                 .arg(QFileInfo(path).fileName(), table.ErrorString()));
    const QByteArray declared = table.DeclaredCodePage();
    if (!declared.isEmpty() && !table.Open(path, declared))
        FailManagerFile(table.ErrorString());
    const int call = table.FieldIndex(QStringLiteral("CALL"));
    if (call < 0)
        FailManagerFile(QStringLiteral("The table %1 has no field CALL: it is not a QSL manager list.")
                 .arg(QFileInfo(path).fileName()));
    const int manager = table.FieldIndex(QStringLiteral("MANAGER"));
    const int year = table.FieldIndex(QStringLiteral("YEAR"));
    const int note = table.FieldIndex(QStringLiteral("NOTE"));
    const int author = table.FieldIndex(QStringLiteral("AUTHOR"));
    QList<QslManagerList::Entry> entries;
    entries.reserve(table.RecordCount());
    for (int record = 0; record < table.RecordCount(); ++record) {
        if (table.IsDeleted(record))
            continue;
        entries.append({table.Text(record, call), table.Text(record, manager), table.Text(record, year),
                        table.Text(record, note), table.Text(record, author)});
    }
    return entries;
}

QList<QslManagerList::Entry> QslManagerFiles::EntriesOf(const AdoXmlTable& table) {
    const auto column = [&table](const char* name) { return table.ColumnIndex(QString::fromLatin1(name)); };
    const int call = column("Call");
    if (call < 0)
        FailManagerFile(QStringLiteral("The QSL manager list has no column Call"));
    const int columns[] = {column("Manager"), column("Years"), column("Notes"), column("Author")};
    const auto text = [&table](int row, int at) { return at >= 0 ? table.Value(row, at).toString() : QString(); };
    QList<QslManagerList::Entry> entries;
    entries.reserve(table.RowCount());
    for (int row = 0; row < table.RowCount(); ++row)
        entries.append({text(row, call), text(row, columns[0]), text(row, columns[1]), text(row, columns[2]),
                        text(row, columns[3])});
    return entries;
}

AdoXmlTable QslManagerFiles::TableOf(const QList<QslManagerList::Record>& records) {
    AdoXmlTable table({{QStringLiteral("UnUsedIndex"), AdoType::Int},
                       {QStringLiteral("Call"), AdoType::String, 15},
                       {QStringLiteral("Manager"), AdoType::String, 12},
                       {QStringLiteral("Years"), AdoType::String, 30},
                       {QStringLiteral("Notes"), AdoType::String, 220},
                       {QStringLiteral("Author"), AdoType::String, 12}});
    for (const QslManagerList::Record& record : records) {
        const int row = table.AppendRow();
        const QslManagerList::Entry& values = record.Values;
        table.SetValue(row, 0, int(record.Key));
        const QString texts[] = {values.Call, values.Manager, values.Years, values.Notes, values.Author};
        for (int column = 1; column <= 5; ++column) {
            // An empty text is stored as a missing value, as the table holds it.
            if (!texts[column - 1].isEmpty())
                table.SetValue(row, column, texts[column - 1]);
        }
    }
    return table;
}

bool QslManagerFiles::ImportDbf(const QString& path) {
    return Import(ReadDbf(path));
}

bool QslManagerFiles::ImportXml(const QString& path) {
    if (!QFileInfo::exists(path))
        return true;
    AdoXmlTable table;
    QString error;
    if (!table.Read(path, &error))
        FailManagerFile(error);
    return Import(EntriesOf(table));
}

bool QslManagerFiles::Import(const QList<QslManagerList::Entry>& entries) {
    abortRequested_ = false;
    const auto closeProgress = qScopeGuard([this] { progress_.Progress(0, 0); });
    lastLoaded_ = -1;
    const bool done = QslManagerList::Import(db_, entries, [this](int count, int position) {
        progress_.Progress(count, position);
        return !std::exchange(abortRequested_, false);
    });
    if (done)
        lastLoaded_ = entries.size();
    return done;
}

void QslManagerFiles::SaveZip(const QString& zipPath) const {
    QTemporaryDir staging(QFileInfo(zipPath).absolutePath() + QStringLiteral("/.managerlist-XXXXXX"));
    if (!staging.isValid())
        FailManagerFile(QStringLiteral("Cannot write into %1: %2")
                 .arg(QDir::toNativeSeparators(QFileInfo(zipPath).absolutePath()), staging.errorString()));
    const QString xml = staging.filePath(XmlName);
    QString error;
    if (!TableOf(QslManagerList::Records(db_)).Write(xml, &error))
        FailManagerFile(error);
    if (!ZipArchive::Create(zipPath, {{XmlName, xml}}, &error))
        FailManagerFile(error);
}
