#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QStringList>

class ProgressSink;
class QWidget;

// The data module: one instance for the whole run, reached through Adm().
// It owns the three database connections and the public state every
// subsystem reads. Work that lives in higher folders (territory look-up,
// progress jobs, the main window's trace memo) is reached through small
// interfaces wired up at start-up.
class TAdm : public QObject {
    Q_OBJECT
public:
    explicit TAdm(const QStringList& arguments, QObject* parent = nullptr);
    ~TAdm() override;

    // Public state, read and written on the user-interface thread.
    QString ProgramDir;           // data folder, trailing '/'
    bool DeveloperMode = false;   // first argument is exactly "/wp"
    int Language = 0;             // 0..9
    bool Translated = false;
    bool AbortRequested = false;  // set by Esc in the progress window
    bool LogModified = false;
    int LogRecordCount = 0;
    QDate LookupDate;             // validity date of territory look-ups
    QColor GridFontColor;
    bool UseCwType = true;
    bool StatisticsEnabled = true;
    QStringList NoDstPrefixes;
    QStringList DXCCLines;
    QStringList CallStatusCache;
    QStringList InternetSearchList;
    QStringList ClusterAlertCalls;
    int RigFrequency = 0;         // Hz
    int RigMode = 0;              // rig mode bit
    bool CatActive = false;
    int LogFrequency = 0;         // 100 Hz units
    int LogFrequencyTenHz = 0;    // 10 Hz units
    QString CurrentModeText;
    QString LastBandText;
    QString LogsDir;
    QDateTime DxLocalTime;
    QDateTime TourStart;
    QDateTime TourEnd;
    bool CwSending = false;
    bool HamCapActive = false;
    bool MMvariVisible = false;
    QColor AwardLabelColor;

    // Where long jobs report progress; the progress window installs itself
    // at start-up. Never null: a silent sink stands in until then.
    ProgressSink& Progress() const;
    void SetProgressSink(ProgressSink* sink);

    // Translates a window's texts from the language file of Language (none for 0);
    // a language outside 1..9 takes the caller's file. Every window calls it when
    // it is created.
    void TranslateForm(QWidget* form, const QString& fileName = QString());

    // Appends a line to the main window's trace memo (through TraceWritten).
    void WriteTrace(const QString& line);

signals:
    void TraceWritten(const QString& line);

private:
    ProgressSink* progress_ = nullptr;
};

// The one data module of the run; null before start-up creates it.
TAdm* Adm();
// Installs the instance returned by Adm(); start-up and tests call it.
void SetAdm(TAdm* adm);
