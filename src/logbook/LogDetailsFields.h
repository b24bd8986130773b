#pragma once

#include "data/log/LogConfig.h"

#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QToolButton;

// The station fields of a log (description, log set, call, name, QTH, grid,
// position, zones, default QSL text), shared by the new-log window and the
// logs configuration. The longitude is shown west positive, as the log list
// keeps it.
class LogDetailsFields : public QWidget {
    Q_OBJECT
public:
    enum class Use { NewLog, Configuration };

    explicit LogDetailsFields(Use use, QWidget* parent = nullptr);

    QLineEdit* eDescription;
    QComboBox* cbSet;
    QToolButton* SpeedButton1; // "...": edit asets.dat
    QLineEdit* ECall;
    QLineEdit* eName;
    QLineEdit* eQTH;
    QLineEdit* eGrid;
    QLineEdit* eLat;
    QLineEdit* eLong;
    QLineEdit* eITU;
    QLineEdit* eCQ;
    QLineEdit* eQSLinfoDefault;

    struct Problem {
        QString Message;
        QWidget* Field = nullptr;
    };
    // The first field that keeps the log from being stored.
    std::optional<Problem> Check() const;
    // Shows config; not counted as an edit.
    void Fill(const LogConfig& config);
    // Writes the fields into config (after Check): a zone that is no number is 1.
    void WriteTo(LogConfig& config) const;

    // The position from the locator, each value cut to two decimals.
    void GridExit();
    // "," becomes "." in both position fields, and the locator follows the position.
    void PositionExit();

    // Reads asets.dat again and selects keep when it is listed, else the first
    // set. False with *error when the file cannot be read: the list is empty then.
    bool ReloadLogSets(const QString& keep, QString* error = nullptr);
    // Opens asets.dat in the desktop's text editor; LogSetFileChanged follows
    // each time the file is saved.
    bool EditLogSets(QString* error = nullptr);
    // Opens a text file for editing; the desktop's editor unless replaced.
    std::function<bool(const QString& path)> OpenTextFile;

    // Toward zero: 48.4567 gives 48.45, -35.1299 gives -35.12.
    static double TruncateTwoDecimals(double value);
    // The shortest decimal text that reads back as value ("48.45", "-37").
    static QString ShortestText(double value);
    // The dark red line under the fields that says why the log cannot be stored.
    static QLabel* NewProblemLabel(const char* name, QWidget* parent);
    // A position text with "," as "." read as a number.
    static std::optional<double> PositionValue(const QString& text);

signals:
    // The operator changed a field.
    void Edited();
    void LogSetFileChanged();

private:
    void SelectLogSet(const QString& name);
    void WatchLogSetFile();

    Use use_;
    QStringList sets_;
    QString filledName_;
    QSet<const QLineEdit*> typedIn_; // position fields typed in since they were last left
    QFileSystemWatcher* watcher_ = nullptr;
};
