#pragma once

#include "core/QsoRecord.h"
#include "core/SharedRecords.h"
#include "data/log/LogTableWriter.h"
#include "data/log/QslManagerLookup.h"
#include "logbook/edit/CallsignExMarks.h"
#include "widgets/MessageBoxDisplay.h"
#include "widgets/TDBrBitBtn.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class LogGridModel;
class QDateEdit;
class QModelIndex;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TDataSetLink;
class AutoCreditPage;

// "Edit QSO information": edits one stored contact in every column, its paper
// and electronic QSL state and its territory, and saves it through the log's
// writer, which derives the columns the row carries for the others. A change
// is pending while the fields (or the award marks) differ from the stored
// row: Apply stores it and the dialog stays, Undo and a first Esc (or Close)
// discard it, and Esc without a pending change closes. The "Log" page moves
// between the contacts of the log grid; the grid is locked while a change is
// pending, so no change is carried to another contact.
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
    // The contact shown; it changes when the "Log" page moves.
    qint64 Key() const { return record_.UnUsedIndex; }
    // The contacts Apply stored, in the order stored.
    const QList<qint64>& SavedKeys() const { return savedKeys_; }

    // The "Log" page over the log grid's rows; the dialog follows its current row.
    void AttachLog(LogGridModel* model);
    // The marks of the call-sign awards in this awardsEx.ini, for the contacts
    // of the log with this index (its list index).
    void ShowAwardMarks(const QString& awardsExPath, qint64 logIndex);
    // The awards panel stored this memo into the contact: a later save keeps it.
    void AwardsMemoStored(qint64 key, const QString& memo);
    // Runs a chooser (country, province) modally; tests answer it themselves.
    std::function<int(QDialog&)> RunChooser;
    // The rows of the QSL manager table; the data module's unless a test gives its own.
    std::function<QList<QslManagerLookup::Row>()> ManagerRows;
    // The district chooser of a district or IOTA column ("State1" ... "State4",
    // "State", "IOTA"), given the shown DXCC prefix, the column's value and the
    // shown prefix; nullopt when nothing was chosen. It starts as the list of
    // the subdivision table, whose rows' prefixes are the districts.
    std::function<std::optional<QString>(const QString& column, const QString& dxccPrefix, const QString& current,
                                         const QString& mainPrefix)>
        ChooseAwardDistrict;
    // Edits a list file modally; true when it was saved. Tests answer it.
    std::function<bool(const QString& path)> EditListFile;
    // Asks for an award's comment; nullopt when the operator cancels.
    std::function<std::optional<QString>(const QString& award, const QString& comment)> AskComment;
    // What SpeedButton1 runs: the internet call-book search of the row's call.
    // Without one the button is hidden.
    void SetCallbookSearch(std::function<void()> search);
    // A call-book answer copied into the fields (a pending change); empty
    // values leave their field as it is.
    struct CallbookAnswer {
        QString Name;
        QString Qth;
        QString Grid;
        QString State;
        QString QslManager;
    };
    void TakeCallbookAnswer(const CallbookAnswer& answer);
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
    QPushButton* SpeedButton1;   // the call's look-up in the internet call books
    QPushButton* SpeedButton4;   // "To define territory"
    QPushButton* SpeedButton3;   // the country list
    QPushButton* RzBitBtn1;      // the province list
    QPushButton* SpeedButton5;   // "..." beside the satellites: edits Satelite.dat
    QPushButton* SpeedButton6;   // "..." beside the satellite modes: edits SateliteMode.dat
    // The district buttons by tag - 1: ".1." to ".4." (State1 to State4), "..." beside State and IOTA.
    std::array<QPushButton*, 6> DistrictButtons{};

    QTabWidget* PageControl1;
    QLineEdit* QSLInfo;
    QLineEdit* QSLManager;
    QPushButton* ShowManager; // "...", "Show Manager"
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

    QTableView* DBGrid1;         // "Log": the log's contacts
    QWidget* Panel1;             // first "Awards" page: holds the main window's awards panel
    QTreeWidget* CallsignExList; // second "Awards" page: "Award name", "Comment"
    AutoCreditPage* AutoCredits;  // page "Auto credit for the award"

    TDBrBitBtn* SaveButton; // "Apply": posts and stays open
    TDBrBitBtn* UndoButton;
    QPushButton* CancelButton; // "Close"

    // Stores the fields and the award marks; the dialog stays open. A failed
    // write keeps the change pending.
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
    // The country or province chooser, opened on the shown territory; OK
    // writes the chosen territory and marks it as set by hand.
    void SpeedButton3Click();
    void RzBitBtn1Click();
    // The QSL manager list on the shown call; OK writes the chosen manager.
    void ShowManagerClick();
    // The district chooser for the column of the button's tag (1 to 6); a chosen district is written.
    void SpeedButton9Click(int tag);
    // The satellite list files edited, then read again; the shown value stays.
    void SpeedButton5Click();
    void SpeedButton6Click();
    // Grey and locked while a change is pending.
    void EnableGrid(bool enabled);
    // The page grids take the main log grid's colours and font.
    void TakeGridLook(const QWidget& logGrid);
    // Double click: a new comment for the award, without "," and "|".
    void CallsignExListDblClick(QTreeWidgetItem* item);
    // A header click on the "Log" page sorts the log by that column and stays on
    // the shown contact; a sort that fails leaves the order as it was.
    void DBGrid1ColumnClick(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void done(int result) override;

signals:
    // Another contact is shown (the "Log" page moved).
    void RowShown(qint64 key);

private:
    // beside: a button placed right of the edit.
    QLineEdit* AddText(QFormLayout* form, const char* name, const QString& label, QString QsoRecord::*column,
                       QPushButton* beside = nullptr);
    QPushButton* SmallButton(const char* name, const QString& caption, const QString& hint = {});
    void EditSatelliteList(QComboBox& list, const QString& fileName);
    std::optional<QString> ChooseProvinceDistrict(const QString& current, const QString& mainPrefix);
    QDateEdit* AddDate(const char* name);
    QCheckBox* AddCheck(const char* name, const QString& caption, bool QsoRecord::*column);
    QComboBox* AddList(const char* name, const QStringList& items, QString QsoRecord::*column, bool editable);
    QWidget* BuildContact();
    QWidget* BuildQslPage();
    QWidget* BuildLogPage();
    QWidget* BuildAwardsPage();
    QWidget* BuildAwardsExPage();
    // Reads the contact; false when it is not in the log.
    bool LoadRow(qint64 key);
    void LogRowChosen(const QModelIndex& current);
    void FillAwardsExList();
    QList<CallsignExMarks::Item> ShownMarks() const;
    bool MarksChanged() const;
    void ChooseTerritory(bool province);
    void ConnectCleanUp();
    void ShowRecord(const QsoRecord& qso);
    void ShowTerritory();
    void UpdateButtons();
    QDate TodayDate() const;

    LogTableWriter writer_;
    QString programDir_;
    TerritoryFinder findTerritory_;
    QsoRecord record_;
    bool loaded_ = false;
    std::vector<std::pair<QLineEdit*, QString QsoRecord::*>> texts_;
    std::vector<std::pair<QCheckBox*, bool QsoRecord::*>> checks_;
    std::vector<std::pair<QComboBox*, QString QsoRecord::*>> lists_;
    TDataSetLink* link_ = nullptr; // the contact as the buttons' record set
    MessageBoxDisplay messages_{this};
    LogGridModel* log_ = nullptr;
    QList<qint64> savedKeys_;
    std::function<void()> callbookSearch_;
    QString awardsExPath_;
    qint64 logIndex_ = 0;
    QList<CallsignExMarks::Item> marks_; // as stored
    bool fillingMarks_ = false;
    std::optional<QColor> gridBackground_; // the log grid's, once taken
};
