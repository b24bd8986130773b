#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class IniDocument;
class SqlExecutor;

// One award section of a definition file (awards.ini, awardsEx.ini, *.awd).
struct AwardDefinition {
    QString Name;
    QString AType; // upper case
    QString Prefix = QStringLiteral("0");
    QString DxccPrefix = QStringLiteral("0");
    QString Bands;
    QString Modes;
    QList<QPair<QString, QString>> Values; // item key and its text (description and mark), by key

    static AwardDefinition Read(const IniDocument& ini, const QString& section);
    // "N" leaves the entry out; a text without any "Y" selects every entry.
    static bool Selected(const QString& flags, int index);
};

// A log the report searches.
struct SubmissionLog {
    QString Name;
    QString Table;
    qint64 Index = 0;
    bool Ticked = true;
};

// The contact shown for an award value.
struct SubmissionQso {
    qint64 UnUsedIndex = 0;
    QString CallSign;
    QString Call;
    QDate QSODate;
    QString QSOTime;
    QString QSOBand;
    QString QSOMode;
    QString OMQTH;
    QString OMName;
    QString ShortNote;
    bool ValidDX = false;
    bool QSLRec = false;
    bool QSLReceQSLcc = false;
    bool QSLSent = false;
    bool LoTWRec = false;
    int QSLSort = 0; // 3 paper card, 2 LoTW, 1 eQSL, 0 none
    QString Key;     // the value of the award's column
    QString AwardsEx;
    QString LogName;
    qint64 LogIndex = 0;

    bool Confirmed() const { return QSLRec || QSLReceQSLcc || LoTWRec; }
};

struct SubmissionRow {
    int Nr = 0;
    bool Saved = false;
    QString AwdVal;
    QString AwdStr;
    std::optional<SubmissionQso> Qso;
};

struct SubmissionSummary {
    int Listed = 0;
    int Worked = 0;
    int Confirmed = 0;
    int Paper = 0;
    int Eqsl = 0;
    int Lotw = 0;
    QString Text() const;
};

// The award submission: for every value of a file award the best contact of
// the ticked logs (paper card over LoTW over eQSL, then the latest), or the
// contact a submission mark fixed. Each log is asked once, with every value
// bound, and reduced to its best contact per value by the database.
class AwardSubmission {
public:
    // Told `done` of `total` steps now and then; true asks the work to stop.
    using StopCheck = std::function<bool(int done, int total)>;

    explicit AwardSubmission(const SqlExecutor& logs);

    // bands and modes: the band list (MHz texts) and the mode list the
    // award's "bands" and "modes" flags follow. A stopped build gives nullopt.
    std::optional<QList<SubmissionRow>> Build(const AwardDefinition& award, const QList<SubmissionLog>& logs,
                                              const QStringList& bands, const QStringList& modes,
                                              const StopCheck& stop = {}) const;
    // Every contact of the ticked logs that could serve the value, best first.
    QList<SubmissionQso> Candidates(const AwardDefinition& award, const QString& value,
                                    const QList<SubmissionLog>& logs, const QStringList& bands,
                                    const QStringList& modes) const;

    static SubmissionSummary Summarize(const QList<SubmissionRow>& rows);
    // The mark of the row's contact written behind its text, or taken away.
    static void SaveTag(IniDocument& ini, const QString& section, SubmissionRow& row);
    static void UndoTag(IniDocument& ini, const QString& section, SubmissionRow& row);
    // The same for many rows in one pass over the file.
    static void SaveTags(IniDocument& ini, const QString& section, const QList<SubmissionRow*>& rows);
    static void UndoTags(IniDocument& ini, const QString& section, const QList<SubmissionRow*>& rows);

private:
    struct Query;
    // The contacts the submission marks name, each log read once; keyed by log index and row.
    bool ReadTaggedQsos(const QList<QPair<qint64, qint64>>& tags, const QList<SubmissionLog>& logs,
                        QHash<QPair<qint64, qint64>, SubmissionQso>& found, const std::function<bool()>& stop) const;
    const SqlExecutor& logs_;
};
