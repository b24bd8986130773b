#pragma once

#include "data/log/LogTableWriter.h"
#include "logbook/edit/GlobalEditRun.h"
#include "logbook/edit/QsoGlobalEdit.h"

#include <QDialog>
#include <QList>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimeEdit;
class QWidget;
class SqlExecutor;

// "Global Edit": sets the chosen fields of every selected contact of one grid.
// A field takes part only while its box is ticked; typing into a field or
// choosing from its list ticks it. The rows are written in one run with
// progress (GlobalEditRun); Esc undoes the run and leaves the window open;
// contacts that could not be changed are reported by call and reason.
class TfmGlobalEdit : public QDialog {
    Q_OBJECT
public:
    // 1 the log grid, 2 the previous-contacts grid.
    TfmGlobalEdit(const SqlExecutor& logs, LogTableWriter writer, QList<qint64> keys, int sourceGrid,
                  QWidget* parent = nullptr);

    int SourceGrid() const { return sourceGrid_; }
    const QList<qint64>& Keys() const { return keys_; }
    // The contacts the last Apply changed, and those it could not.
    const QList<qint64>& Changed() const { return changed_; }
    const QList<GlobalEditRun::Failure>& Failures() const { return failures_; }
    // Shows the failure report; a message box unless a test replaces it.
    std::function<void(const QString& report)> ShowReport;

    QCheckBox* cbDate;
    QDateEdit* deDate;
    QCheckBox* cbTime;
    QTimeEdit* DiffTime;
    QCheckBox* PlusTime; // ticked: add, cleared: take off
    QCheckBox* cbBand;
    QComboBox* cboxBand; // the caller fills it with the entry panel's bands
    QCheckBox* cbMode;
    QComboBox* cboxMode; // the caller fills it with the mode table
    QCheckBox* cbRprtSent;
    QLineEdit* eRprtSent;
    QCheckBox* cbRprtRcvd;
    QLineEdit* eRprtRcvd;
    QCheckBox* cbName;
    QLineEdit* eName;
    QCheckBox* cbQTH;
    QLineEdit* eQTH;
    QCheckBox* cbState;
    QLineEdit* eState;
    QCheckBox* cbState1;
    QLineEdit* eState1;
    QCheckBox* cbState2;
    QLineEdit* eState2;
    QCheckBox* cbState3;
    QLineEdit* eState3;
    QCheckBox* cbState4;
    QLineEdit* eState4;
    QCheckBox* cbGrid;
    QLineEdit* eGrid;
    QCheckBox* cbIOTA;
    QLineEdit* eIOTA;
    QCheckBox* cbQSLvia;
    QLineEdit* eQSLvia;
    QCheckBox* cbQSLSent;
    QComboBox* cboxQSLSent;
    QCheckBox* cbQSLSentD;
    QDateEdit* deQSLSentD;
    QCheckBox* cbQSLRec;
    QComboBox* cboxQSLRec;
    QCheckBox* cbQSLRecD;
    QDateEdit* deQSLRecD;
    QCheckBox* cbQSLRecLotW;
    QComboBox* cboxQSLRecLotW;
    QCheckBox* cbQSLSentLotW;
    QComboBox* cboxQSLSentLotW;
    QCheckBox* cbQSLrcvdeSQL;
    QComboBox* cboxQSLrcvdeSQL;
    QCheckBox* cbMarker;
    QComboBox* cboxMarker;
    QCheckBox* cbPropagationmode;
    QComboBox* cboxPropagationmode;
    QCheckBox* cbSetComment;
    QPlainTextEdit* Comment;
    QCheckBox* cbSetCommentADD; // "Replace/Add": ticked replaces
    QCheckBox* Add_Left_Right;  // ticked: the comment goes in front
    QCheckBox* cbQSLInfo;
    QLineEdit* eQSLInfo;
    QProgressBar* ProgressBar1;
    QPushButton* ApplyButton;
    QPushButton* CancelButton;

    // The edit the ticked fields describe.
    QsoGlobalEdit Edit() const;
    // Writes the ticked fields into every contact and ends with OK; nothing
    // ticked does nothing; Esc or a run that cannot be committed keeps the window open.
    void ApplyClick();

private:
    QCheckBox* AddRow(const QString& caption, QWidget* editor, const char* boxName = nullptr);
    QLineEdit* AddText(const char* name, QCheckBox*& box, const QString& caption);
    QComboBox* AddList(const char* name, QCheckBox*& box, const QString& caption,
                       const QStringList& items = {}, bool editable = true);
    QDateEdit* AddDate(const char* name, QCheckBox*& box, const QString& caption);
    void UpdateCommentBoxes();

    const SqlExecutor& logs_;
    LogTableWriter writer_;
    QList<qint64> keys_;
    int sourceGrid_;
    QList<qint64> changed_;
    QList<GlobalEditRun::Failure> failures_;
    QGridLayout* grid_ = nullptr;
};
