#pragma once

#include <QString>

class ProgressSink;
class SqlExecutor;

// The import of the RIC call book (ric.dbf, dBase, texts in the DOS Cyrillic
// code page) into the local call book: each record's call is found exactly or
// added; the name and town fill only blank fields; the note always becomes
// PRIM_, a blank and EMAIL_. One transaction: an abort keeps what was read.
class RicCallbookImport {
public:
    struct Result {
        int Added = 0;
        int Updated = 0;
        int Failed = 0; // records whose write failed, logged and skipped
        bool Aborted = false;
    };

    // abortRequested is cleared at the start and tested before each record
    // (Esc sets it); when set, the run stops, clears it and keeps what it has.
    RicCallbookImport(const SqlExecutor& db, ProgressSink& progress, bool& abortRequested)
        : db_(db), progress_(progress), abortRequested_(abortRequested) {}

    // Throws std::runtime_error when the file cannot be read and
    // DatabaseError when the call book cannot be written.
    Result Run(const QString& path);

private:
    const SqlExecutor& db_;
    ProgressSink& progress_;
    bool& abortRequested_;
};
