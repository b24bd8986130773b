#pragma once

#include "core/QsoRecord.h"
#include "core/SharedRecords.h"
#include "data/log/LogTableWriter.h"
#include "widgets/MessageBoxDisplay.h"
#include "widgets/TDBrBitBtn.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class TDataSetLink;

// "Edit QSO information": edits one stored contact in every column, its paper
// and electronic QSL state and its territory, and saves it through the log's
// writer, which derives the columns the row carries for the others. A change
// is pending while the fields differ from the stored row: Apply stores it and
// ends with OK, Undo and a first Esc (or Close) discard it, and Esc without a
// pending change closes.
class TfmEditQso : public QDialog {
    Q_OBJECT
public:
    // The territory of a call at a date; false when no table knows it.
    using TerritoryFinder = std::function<bool(const QString& call, const QDate& date, TFindTerritory&)>;

    // Reads the contact with this key; Loaded() is false when it is not in the log.
    // The satellite lists are read from Satelite.dat and SateliteMode.dat in programDir.
    TfmEditQso(LogTableWriter writer, qint64 key, QWidget* parent = nullptr,
               TerritoryFinder findTerritory = {}, const QString& programDir = QString());

    bool Loaded() const { return loaded_; }
    const QsoRecord& Record() const { return record_; }
    // The contact as the fields show it now.
    QsoRecord Shown() const;
    bool Pending() const;
    // The local date that "Now" and the QSL choices write; tests fix it.
    std::function<QDate()> Today;

    QGroupBox* Contact; // caption: the country of the row's DXCC prefix
    QLineEdit* CallSign;
    QDateEdit* QSODate;
    QTimeEdit* QSOTime;
    QComboBox* DBQSOBand; // the caller fills it with the entry panel's bands
    QLineEdit* QSOMode;
    QLineEdit* QSOReportSent;
    QLineEdit* QSOReportRecived;
    QLineEdit* OMName;
    QLineEdit* OMQTH;
    QLineEdit* State;
    QLineEdit* State1;
    QLineEdit* State2;
    QLineEdit* State3;
    QLineEdit* State4;
    QLineEdit* Grid;
    QLineEdit* IOTA;
    QLineEdit* QSOAddInfo;
    QLineEdit* ePrefix;          // MainPrefix
    QLineEdit* eDXCC;            // DXCCPrefix
    QLineEdit* DBEdit1;          // DXCC
    QLineEdit* eCQ;              // CQZone
    QLineEdit* eItu;             // ITUZone
    QLineEdit* eContinent;       // Continent
    QLineEdit* eTerritoty;       // the country's name, read-only
    QCheckBox* DBCheckBox3;      // ValidDX
    QCheckBox* dbchkValidDX;     // NoCalcDXCC: the territory was set by hand
    QCheckBox* dxDBCheckEdit1;   // Marker
    QComboBox* DBComboBox1;      // PROP_MODE
    QComboBox* cboxSatelite;     // SAT_NAME
    QComboBox* cboxSatelitemode; // SAT_MODE
    QPushButton* SpeedButton4;   // "To define territory"

    QTabWidget* PageControl1;
    QLineEdit* QSLInfo;
    QLineEdit* QSLManager;
    QCheckBox* received;     // QSLRec
    QDateEdit* dxQSLRecDate; // QSLRecDate
    QPushButton* QSLRecButton;
    QCheckBox* DBCheckBox1;      // QSLReceQSLcc
    QCheckBox* DBCheckBox2;      // LoTWRec
    QDateEdit* dxDBDateEdit1;    // LoTWRecDate
    QButtonGroup* DBRadioGroup1; // QSLSentAdv: T, P, Q, F, N
    QDateEdit* dxQSLSentDate;
    QPushButton* QSLSentButton;
    QCheckBox* DBCheckBox4;   // LoTWSent
    QComboBox* RxDBComboBox2; // QSL_RCVD_VIA
    QComboBox* RxDBComboBox1; // QSL_SENT_VIA

    TDBrBitBtn* SaveButton; // "Apply": posts, and closes with OK only once stored
    TDBrBitBtn* UndoButton;
    QPushButton* CancelButton; // "Close"

    // Stores the fields and ends with OK; a failed write keeps the dialog open.
    void SaveClick();
    // Writes the shown contact to the log; the reason when that failed, else empty.
    QString Store();
    // Back to the stored row.
    void UndoClick();
    // Close or Esc: a pending change is discarded and the dialog stays; else it closes.
    void ExitFormExecute();

    // The territory of the shown call at the shown date into the fields. When
    // no table knows the call, the country of the shown DXCC number is used.
    void SpeedButton4Click();
    void QSLRecButtonClick();
    void QSLSentButtonClick();
    void DBRadioGroup1Click(int item);
    void DBCheckBox2Click(bool ticked);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    QLineEdit* AddText(QFormLayout* form, const char* name, const QString& label, QString QsoRecord::*column);
    QDateEdit* AddDate(const char* name);
    QCheckBox* AddCheck(const char* name, const QString& caption, bool QsoRecord::*column);
    QComboBox* AddList(const char* name, const QStringList& items, QString QsoRecord::*column, bool editable);
    QWidget* BuildContact();
    QWidget* BuildQslPage();
    void ConnectCleanUp();
    void ShowRecord(const QsoRecord& qso);
    void ShowTerritory();
    void UpdateButtons();
    QDate TodayDate() const;

    LogTableWriter writer_;
    TerritoryFinder findTerritory_;
    QsoRecord record_;
    bool loaded_ = false;
    std::vector<std::pair<QLineEdit*, QString QsoRecord::*>> texts_;
    std::vector<std::pair<QCheckBox*, bool QsoRecord::*>> checks_;
    std::vector<std::pair<QComboBox*, QString QsoRecord::*>> lists_;
    TDataSetLink* link_ = nullptr; // the contact as the buttons' record set
    MessageBoxDisplay messages_{this};
};
