#pragma once

#include <QFile>
#include <QObject>
#include <QString>

// The developer mode's trace (every SQL statement with its parameters and
// time, and the other diagnostics the data module writes) as lines of a text
// file in the data folder, begun anew at every start in that mode.
class DeveloperTrace : public QObject {
    Q_OBJECT
public:
    explicit DeveloperTrace(const QString& path, QObject* parent = nullptr);

    static QString FileName() { return QStringLiteral("Trace.log"); }
    QString Path() const { return file_.fileName(); }
    bool IsOpen() const { return file_.isOpen(); }

    void WriteLine(const QString& line);

private:
    QFile file_;
};
