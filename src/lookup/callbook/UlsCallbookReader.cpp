/*
 * Answers a call from an EN.dat file by looking up its line offset and reading that one line.
 * Answer keeps a Book per path and asks Ready, which uses the open index, opens a saved one or has
 * StartBuild make it on a worker thread. The finished signal brings the result back to this
 * object's thread, which needs a running event loop. The books are not locked, so Answer belongs
 * on that thread too; the worker gets copies of the paths and a shared stop flag.
 */
#include "lookup/callbook/UlsCallbookReader.h"

#include "lookup/LookupLogging.h"
#include "lookup/callbook/ExternalCallbooksSource.h"
#include "lookup/callbook/UlsEnLine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

namespace {

// Longer than any entity record.
constexpr qint64 kMaxEnLineLength = 4096;

} // namespace

UlsCallbookReader::UlsCallbookReader(std::function<QString()> indexFolder, QObject* parent)
    : QObject(parent), indexFolder_(std::move(indexFolder)) {}

UlsCallbookReader::~UlsCallbookReader() {
    // Set before waiting, so that running builds end at their next check, at most 65536 lines on,
    // instead of reading the whole file.
    stopping_->store(true);
    for (auto& [path, book] : books_) {
        if (book->build)
            book->build->waitForFinished();
    }
}

// Twelve hex digits of the path's hash go into the name, as in "EN.dat-" plus digits plus ".idx".
// The same path gives the same name in a later run, so its saved index is found again.
QString UlsCallbookReader::IndexPath(const QString& enPath) const {
    const QString absolute = QFileInfo(enPath).absoluteFilePath();
    const QByteArray tag =
        QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return QDir(indexFolder_())
        .filePath(QFileInfo(enPath).fileName() + QLatin1Char('-') + QString::fromLatin1(tag) +
                  QStringLiteral(".idx"));
}

bool UlsCallbookReader::IsEnFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    UlsEnLine::Fields fields;
    // The fields point into a temporary line that is gone after this statement, so only Split's
    // verdict may be used. An empty file gives false.
    return UlsEnLine::Split(file.readLine(kMaxEnLineLength).trimmed(), fields);
}

std::optional<QString> UlsCallbookReader::AnswerOfLine(QByteArrayView line) {
    UlsEnLine::Fields fields;
    if (!UlsEnLine::Split(line.trimmed(), fields))
        return std::nullopt;
    TFindCallbook answer;
    answer.Callsign = UlsEnLine::Text(fields[UlsEnLine::CallSign]).toUpper();
    answer.Name = UlsEnLine::Text(fields[UlsEnLine::FirstName]);
    if (answer.Name.isEmpty())
        answer.Name = UlsEnLine::Text(fields[UlsEnLine::EntityName]);
    answer.QTH = UlsEnLine::Text(fields[UlsEnLine::City]);
    answer.State = UlsEnLine::Text(fields[UlsEnLine::State]);
    return ExternalCallbooksSource::AnswerText(answer);
}

// Gives nothing alike for a call not found, a file that cannot be read and an index still being
// built.
std::optional<QString> UlsCallbookReader::Answer(const QString& path, const QString& call) {
    // The map holds pointers so that a Book keeps its address: the finished handler in StartBuild
    // refers to it.
    std::unique_ptr<Book>& slot = books_[path];
    if (!slot)
        slot = std::make_unique<Book>();
    Book& book = *slot;
    if (!Ready(path, book))
        return std::nullopt;
    // A character outside Latin-1 becomes '?', which no indexed call contains.
    const QByteArray key = call.trimmed().toUpper().toLatin1();
    const std::optional<qint64> offset = book.index.Find(key);
    if (!offset)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(*offset))
        return std::nullopt;
    const QByteArray line = file.readLine(kMaxEnLineLength);
    UlsEnLine::Fields fields;
    // A file rewritten within its time stamp's precision is caught here.
    if (!UlsEnLine::Split(line.trimmed(), fields) ||
        fields[UlsEnLine::CallSign].compare(key, Qt::CaseInsensitive))
        return std::nullopt;
    return AnswerOfLine(line);
}

bool UlsCallbookReader::Ready(const QString& path, Book& book) {
    // Read at each look-up, which is how a changed EN.dat is noticed.
    const UlsCallbookIndex::Stamp stamp = UlsCallbookIndex::StampOf(path);
    if (stamp.size < 0)
        return false;
    if (book.index.IsOpen() && book.index.OpenStamp() == stamp)
        return true;
    // A refusal holds for one stamp, so a file that has changed since is tried again.
    if (book.build || book.refused == stamp)
        return false;
    // Finds an index saved by an earlier run, and also the one a build has just finished.
    if (book.index.Open(IndexPath(path), stamp))
        return true;
    if (!IsEnFile(path)) {
        book.refused = stamp;
        qCWarning(lcLookup, "Outside call book %s is not a ULS EN.dat file: not searched",
                  qUtf8Printable(path));
        return false;
    }
    StartBuild(path, book, stamp);
    return false;
}

void UlsCallbookReader::StartBuild(const QString& path, Book& book, const UlsCallbookIndex::Stamp& stamp) {
    // Closed before the build, since Windows does not let a mapped file be replaced.
    book.index.Close();
    book.building = stamp;
    book.build = std::make_unique<QFutureWatcher<UlsCallbookIndex::BuildResult>>();
    // Connected before setFuture, so that even a very quick build cannot finish unnoticed.
    connect(book.build.get(), &QFutureWatcherBase::finished, this, [this, path, &book] {
        const UlsCallbookIndex::BuildResult result = book.build->result();
        // The watcher is still sending this signal, so it is deleted later. Releasing it also
        // empties book.build, which lets Ready go on.
        book.build.release()->deleteLater();
        if (!result.ok) {
            // The stamp the build started from, not the present one: a file changed meanwhile is
            // not refused.
            book.refused = book.building;
            qCWarning(lcLookup, "%s", qUtf8Printable(result.error));
            emit IndexFailed(path, result.error);
            return;
        }
        qCInfo(lcLookup, "%s indexed: %lld calls, %lld lines skipped", qUtf8Printable(path), result.calls,
               result.skipped);
        // The index is not opened here; the next Answer does that through Ready.
        emit Indexed(path, result.calls, result.skipped);
    });
    const QString indexPath = IndexPath(path);
    book.build->setFuture(QtConcurrent::run([path, indexPath, stopping = stopping_] {
        return UlsCallbookIndex::Build(path, indexPath, {}, [stopping] { return stopping->load(); });
    }));
    emit IndexingStarted(path);
}
