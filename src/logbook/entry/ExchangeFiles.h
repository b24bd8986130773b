#pragma once

#include "data/settings/TIni.h"
#include "platform/IniDocument.h"

#include <QString>
#include <QTimer>

#include <initializer_list>
#include <utility>
#include <vector>

// The two settings files in the data folder through which outside programs
// follow the contact being entered: vovov.ini and loginput.ini, section "QSO".
// Each change of a field is written at once, so the files always hold the
// panel as it stands. Files and names follow the TIni rules.
class ExchangeFiles {
public:
    using Values = std::initializer_list<std::pair<QString, QString>>;

    ExchangeFiles();
    // A batch's files not yet written are written now.
    ~ExchangeFiles();
    ExchangeFiles(const ExchangeFiles&) = delete;
    ExchangeFiles& operator=(const ExchangeFiles&) = delete;

    void WriteVovov(const QString& key, const QString& value) const;
    void WriteLogInput(const QString& key, const QString& value) const;
    // Both files.
    void WriteBoth(const QString& key, const QString& value) const;
    // "Name"/"TName" into vovov.ini and "Name" into loginput.ini; the same for QTH.
    void WriteName(const QString& name) const;
    void WriteQth(const QString& qth) const;

    // The files hold every change made so far once these return.
    const TIni& Vovov() const;
    const TIni& LogInput() const;

    static constexpr const char* Section = "QSO";

    // While a batch is open the changes are gathered, and each file that
    // changed is read and written once after the last batch closes, once the
    // events already waiting have run: clearing the whole panel then replaces
    // each file once instead of once per field, and the grid repaints a saved
    // contact before the disk is touched. A later change, batch or read writes
    // them first.
    class Batch {
    public:
        explicit Batch(const ExchangeFiles& files);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        const ExchangeFiles& files_;
    };

private:
    // The file is read again each time, since outside programs write it too,
    // and replaced in one step so a reader never sees half of it. It is not
    // synced to disk: it is rewritten at every key, and waiting for the disk
    // there would make typing lag.
    struct Target {
        TIni ini;
        // Resolved once: a case-insensitive search of the data folder per key
        // would grow with the folder.
        mutable QString path;
        // The changes of the open or last batch, in order.
        mutable std::vector<std::pair<QString, QString>> pending;
    };
    void Write(const Target& target, Values values) const;
    static IniDocument Read(const Target& target);
    // False when the document already holds the values.
    static bool Apply(IniDocument& doc, const std::vector<std::pair<QString, QString>>& values);
    static void Store(const Target& target, const IniDocument& doc);
    void Flush() const;
    void QueueFlush() const;
    void FlushQueued() const;

    Target vovov_;
    Target loginput_;
    mutable int batches_ = 0;
    // Single-shot and without delay: it fires after the events already waiting.
    mutable QTimer flushTimer_;
};
