#pragma once

#include "contest/ContestTourList.h"
#include "data/contest/ContestDefinition.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>

class FormStorage;
class SqlExecutor;

// The contest rules editor: the rows of the table Contest with their
// exchange, dupe, tour and lock rules, the tour list and the plug-in. Every
// change is a pending edit of the current row, stored by "Save", by moving to
// another row, by Insert and Delete and by closing; "Cancel" drops it.
class TfmContestRules : public QDialog {
    Q_OBJECT
public:
    TfmContestRules(const SqlExecutor& db, FormStorage& storage, const QString& pluginFolder,
                    QWidget* parent = nullptr);

    QListWidget DBGridEh1;
    QTabWidget PageControl;
    QPlainTextEdit DBMemo1;     // CONDITION
    QButtonGroup DBRadioGroup1; // CHKNUM_TX1, 1..4
    QButtonGroup DBRadioGroup2; // ROUNDS, 0..3
    QSpinBox dxDBSpinEdit1;
    QSpinBox dxDBSpinEdit2;
    QSpinBox dxDBSpinEdit3;
    QCheckBox CheckBox5;    // "By time"
    QCheckBox DBCheckBox3;  // TIME_R
    QCheckBox DBCheckBox13; // TIME_R1
    QCheckBox DBCheckBox14; // TIME_R2
    QTreeWidget SrcList;
    QPushButton AddTour;
    QPushButton EditTour;
    QPushButton DeleteTour;
    QPushButton SaveButton;
    QPushButton CancelButton;
    QPushButton InsertButton;
    QPushButton DeleteButton;
    QPushButton CloseButton;

    // Questions and the dialogs, answered by tests.
    std::function<bool(const QString& question)> AskYesNo;
    // Start, time and length of a tour; false on Cancel.
    std::function<bool(QDate& date, QTime& time, QTime& length)> EditTourDialog;
    std::function<QString()> ChoosePlugin;

    QLineEdit& Edit(const QString& column) { return *edits_[column]; }
    QCheckBox& Box(const QString& column) { return *boxes_[column]; }
    const ContestDefinition& Current() const { return row_; }
    bool Pending() const { return pending_; }
    // Chooses a contest row by name.
    void SelectContest(const QString& name);
    void Post();
    void CancelEdit();
    void InsertRulesClick();
    void DeleteRulesClick();
    // A click on one of the time rules: tag 0 "By time", 1 TIME_R, 2 TIME_R1, 3 TIME_R2.
    void TimeRuleClick(int tag);
    void AddTourClick();
    void EditTourClick();
    void DeleteTourClick();
    // The tour controls from the row; bad memo lines are dropped.
    void ShowTours();

protected:
    void done(int result) override;

private:
    void BuildLayout();
    void Reload(qint64 select);
    void ShowRow();
    void Edited(const QString& column, const QVariant& value);
    void StoreTours();
    void RememberTour(double start, double end);

    const SqlExecutor& db_;
    FormStorage& storage_;
    QString pluginFolder_;
    QList<ContestDefinition> rows_;
    ContestDefinition row_;
    bool pending_ = false;
    bool showing_ = false;
    QMap<QString, QLineEdit*> edits_;
    QMap<QString, QCheckBox*> boxes_;
};
