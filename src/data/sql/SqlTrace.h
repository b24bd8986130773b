#pragma once

#include "data/sql/SqlParam.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>

// The developer-mode trace of every SQL statement: a dotted line, the command,
// one line per parameter, an empty line and, once done, the execute time.
// Service passwords never reach the trace: they show as "*****".
class SqlTrace {
public:
    using Sink = std::function<void(const QString&)>;
    using Switch = std::function<bool()>;

    SqlTrace(Sink sink, Switch enabled);

    // Before a statement runs; starts the time measure in every mode.
    void Begin(const QString& sql, const SqlParams& params);
    // After it completed (or failed); keeps the elapsed time.
    void End();

    qint64 LastElapsedMs() const { return lastElapsedMs_; }
    // Whether statements are written out (the developer mode).
    bool Enabled() const;

    // True when the parameter carries a password: its own name says so, or the
    // statement compares, assigns or inserts it to a column whose name does.
    static bool IsSecret(const QString& sql, const QString& paramName);
    static QString ValueText(const QVariant& value);

    static constexpr const char* Mask = "*****";

private:
    Sink sink_;
    Switch enabled_;
    QElapsedTimer timer_;
    qint64 lastElapsedMs_ = 0;
};
