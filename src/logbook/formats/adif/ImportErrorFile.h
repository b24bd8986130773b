#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// The error list of an import as an ADIF file in the data folder,
// "IMPORT_ERROR_dd_mm_yyyy.adi" (or another stem). A second list on the same
// day gets a file of its own ("..._2.adi"), so no earlier list is overwritten.
struct ErrorFileNaming {
    QString Stem = QStringLiteral("IMPORT_ERROR_");
    QString Title = QStringLiteral("import error list"); // the second header line
};

class ImportErrorFile {
public:
    using Naming = ErrorFileNaming;

    // The first free name for that day in the folder.
    static QString FreeName(const QString& folder, const QDate& today,
                            const QString& stem = QStringLiteral("IMPORT_ERROR_"));
    // Writes the header and the lines; the path written, empty on failure
    // with the reason in error. Notes are lines of text of the header, after
    // its title.
    static QString Write(const QString& folder, const QDate& today, const QStringList& lines,
                         QString* error = nullptr, const Naming& naming = Naming(),
                         const QStringList& notes = {});
    // Hands each line to its argument in turn; false when they could not all be read.
    using LineSource = std::function<bool(const std::function<void(const QString&)>& line)>;
    // The same for a list read as it is written, of any size.
    static QString Write(const QString& folder, const QDate& today, const LineSource& lines, QString* error,
                         const Naming& naming = Naming(), const QStringList& notes = {});
};
