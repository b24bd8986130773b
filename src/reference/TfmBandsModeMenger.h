#pragma once

#include <QAction>
#include <QDialog>
#include <QSqlDatabase>

class BandPlanModel;
class ModeListModel;
class OperatorDialogs;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

// The band-plan segment dialog: four texts and three frequencies in kHz.
class TfmEdidBandsMenger : public QDialog {
    Q_OBJECT
public:
    TfmEdidBandsMenger(const QStringList& bands, const QStringList& modes, OperatorDialogs& dialogs,
                       QWidget* parent = nullptr);

    QComboBox* Bands = nullptr;
    QComboBox* Modes = nullptr;
    QComboBox* TrcvrMode = nullptr;
    QComboBox* MmvariMode = nullptr;
    QLineEdit* StartFreq = nullptr;
    QLineEdit* EndFreq = nullptr;
    QLineEdit* Preferred = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CloseButton = nullptr;

public slots:
    // Closes with OK only when every frequency is a whole number or empty.
    void OkClick();

private:
    OperatorDialogs& dialogs_;
};

// "Bands - Modes manager": the band plan on the left (edited in its grid or
// through the segment dialog) and the mode list on the right. Every change
// is written as its row is left; there is no overall cancel.
class TfmBandsModeMenger : public QDialog {
    Q_OBJECT
public:
    TfmBandsModeMenger(const QSqlDatabase& logs, OperatorDialogs& dialogs, QWidget* parent = nullptr);

    BandPlanModel& Plan() const { return *plan_; }
    ModeListModel& ModeList() const { return *modes_; }
    // The segment dialog round trip: Edit for the current row, or Insert a
    // copy of it; true when a row was stored.
    bool EditFreqModeRow(bool insert);
    void DeleteFreqModeRow();
    // Writes edits still pending in either grid.
    void PostPending();

    QTableView* dxDBGrid1 = nullptr;
    QTableView* dxDBGrid2 = nullptr;
    QAction actEdit;
    QAction actInsert;
    QAction actDelete;
    QAction actModeInsert;
    QAction actModeDelete;
    QPushButton* CloseButton = nullptr;

private:
    void ReportDatabaseError(const QString& action);

    OperatorDialogs& dialogs_;
    BandPlanModel* plan_ = nullptr;
    ModeListModel* modes_ = nullptr;
};
