#pragma once

#include "lookup/callbook/UlsCallbookIndex.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// The FCC ULS amateur database's EN.dat files as outside call books. Each
// file is indexed on its first look-up, on a worker thread, into a file of
// the index folder, and indexed again once EN.dat changes; until its index
// is ready the file answers nothing. The answer is the outside databases'
// comma-separated one (items from 0: 0 call, 2 name, 3 QTH, 6 state):
// the first name, or the entity name (a club) when there is none; the city;
// the state.
class UlsCallbookReader : public QObject {
    Q_OBJECT
public:
    // indexFolder: where the indexes are kept (the data folder's cache).
    explicit UlsCallbookReader(std::function<QString()> indexFolder, QObject* parent = nullptr);
    ~UlsCallbookReader() override;

    std::optional<QString> Answer(const QString& path, const QString& call);

    // Whether the file's first line is an EN.dat entity record.
    static bool IsEnFile(const QString& path);
    // The index file of an EN.dat: its name and a tag of its full path, since
    // every download is called EN.dat.
    QString IndexPath(const QString& enPath) const;
    // The answer text of one EN.dat line; nothing when it is no entity record.
    static std::optional<QString> AnswerOfLine(QByteArrayView line);

signals:
    void IndexingStarted(const QString& path);
    void Indexed(const QString& path, qint64 calls, qint64 skippedLines);
    void IndexFailed(const QString& path, const QString& error);

private:
    struct Book {
        UlsCallbookIndex index;
        UlsCallbookIndex::Stamp building; // the stamp a running build indexes
        UlsCallbookIndex::Stamp refused;  // not an EN.dat, or its build failed
        std::unique_ptr<QFutureWatcher<UlsCallbookIndex::BuildResult>> build;
    };
    bool Ready(const QString& path, Book& book);
    void StartBuild(const QString& path, Book& book, const UlsCallbookIndex::Stamp& stamp);

    std::function<QString()> indexFolder_;
    std::map<QString, std::unique_ptr<Book>> books_;
    std::shared_ptr<std::atomic<bool>> stopping_ = std::make_shared<std::atomic<bool>>(false);
};
