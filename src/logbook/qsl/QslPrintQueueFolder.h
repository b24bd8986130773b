#pragma once

#include <QString>
#include <QStringList>

struct QsoRecord;

// The folder of print-queue files (".qpq") and the rules of their names and
// text: one file per QSL route, addressee and call, a chain "_1", "_2", ...
// when one file is full; lines end in CR LF and the text is UTF-8.
class QslPrintQueueFolder {
public:
    static constexpr int MaxLines = 20;

    // path: the queue folder, "PrintQueue" of the data folder.
    explicit QslPrintQueueFolder(QString path) : path_(std::move(path)) {}
    // The queue folder of a data folder.
    static QString PathIn(const QString& dataFolder);

    // The route letter ("D_", "M_", else "B_"), the addressee (the manager's
    // WPX prefix when sorting by manager, nothing for a manager without
    // sorting, else the contact's main prefix), "-" and the call, every "/"
    // as "-", no extension.
    static QString BaseName(const QsoRecord& qso, bool sortByManager);
    // Member `index` of a chain: the base file for 0, else base + "_" + index.
    static QString ChainName(const QString& base, int index);

    QString Path() const { return path_; }
    QString FilePath(const QString& name) const;
    // Creates the folder when missing; false (error set) when that fails.
    bool Ensure(QString* error) const;
    // How many files of the chain exist in an unbroken run from the base file.
    int ChainLength(const QString& base) const;
    // The file names, sorted.
    QStringList Files() const;

    // The lines of a file; an empty list for a file that does not exist.
    static bool ReadLines(const QString& path, QStringList& lines, QString* error);
    // When a written file reaches the disk: at once, or with the folder's
    // next Sync (a run that writes many files syncs once before it marks).
    enum class Durable { Now, AtSync };
    // Replaces the file whole, or leaves it as it was (error set): the lines
    // go to a temporary file beside it, which then takes the file's name.
    static bool WriteLines(const QString& path, const QStringList& lines, QString* error,
                           Durable durable = Durable::Now);
    // Puts every file written into the folder on the disk; false (error set) when it fails.
    bool Sync(QString* error) const;

private:
    QString path_;
};
