#pragma once

#include "reference/ReferenceRecord.h"

#include <QDialog>
#include <functional>
#include <optional>

class OperatorDialogs;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;

// What a record dialog reaches beyond its own fields: the country and
// subdivision tables its pickers show, the question window for modal
// windows, and the call the prefix-list tester starts with.
struct ReferenceDialogContext {
    ReferenceTableFile* Countries = nullptr;
    ReferenceTableFile* Provinces = nullptr;
    OperatorDialogs* Dialogs = nullptr;
    QString TestCallsign;
    // Asks for one mask; nullopt when cancelled. An input box by default.
    std::function<std::optional<QString>(QWidget*, const QString&)> InputBox;
    // Asks for the UTC offset of a position given as "number + hemisphere"
    // texts; the answer comes later, as the hours' text or nothing on failure.
    using TimeDiffAnswer = std::function<void(const std::optional<QString>& hours)>;
    std::function<void(const QString& latitude, const QString& longitude, TimeDiffAnswer answer)>
        TimeDiffFromPosition;
    // Where the time difference comes from, for the button's hint.
    QString TimeZoneAddress;
};

// The record dialog of one reference table. The three designed dialogs differ
// in their fields: a country has status, masks and time difference; a
// subdivision its own prefix instead of the status, with DXCC and DXCC
// prefix taken from the country picker; a unique call its call, QSL hint and
// two pickers and no masks. Load fills the fields, Record reads them back.
class ReferenceRecordDialog : public QDialog {
    Q_OBJECT
public:
    ReferenceRecordDialog(ReferenceTableKind kind, ReferenceDialogContext context, QWidget* parent = nullptr);

    ReferenceTableKind Kind() const { return kind_; }
    void Load(const ReferenceRecord& record);
    ReferenceRecord Record() const;

    QLineEdit* Country = nullptr;
    QLineEdit* DXCC = nullptr;
    QLineEdit* CQZone = nullptr;
    QLineEdit* ITUZone = nullptr;
    QComboBox* Status = nullptr; // countries
    QComboBox* Continent = nullptr;
    QLineEdit* ARRLPrefix = nullptr;
    QLineEdit* Prefix = nullptr;   // subdivisions and unique calls
    QLineEdit* Callsign = nullptr; // unique calls
    QLineEdit* QSL = nullptr;      // unique calls
    QLineEdit* Latitude = nullptr;
    QComboBox* cLatitude = nullptr;
    QLineEdit* Longitude = nullptr;
    QComboBox* cLongitude = nullptr;
    QLineEdit* Comment = nullptr;  // countries and subdivisions
    QLineEdit* TimeDiff = nullptr; // countries and subdivisions
    QCheckBox* StartDateChecked = nullptr;
    QDateEdit* StartDate = nullptr;
    QCheckBox* EndDateChecked = nullptr;
    QDateEdit* EndDate = nullptr;
    QListWidget* Mask = nullptr; // countries and subdivisions
    QPushButton* btTest = nullptr;
    QPushButton* btn1 = nullptr;              // time difference from the position
    QPushButton* ShowARRLlist = nullptr;      // country picker
    QPushButton* ShowProvinceLlist = nullptr; // subdivision picker (unique calls)
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

public slots:
    void InsertMask();
    void EditMask();
    void DeleteMasks();
    void StatusChange();
    void TestMasks();
    void UpdateTimeDiff();
    void ShowARRLlistExecute();
    void ShowProvinceLlistExecute();

private:
    QStringList Masks() const;
    void SetMasks(const QStringList& masks);
    void TakeCoordinates(const ReferenceTableFile& table, int row);

    ReferenceTableKind kind_;
    ReferenceDialogContext context_;
};

class TfmEditCountry final : public ReferenceRecordDialog {
    Q_OBJECT
public:
    explicit TfmEditCountry(ReferenceDialogContext context, QWidget* parent = nullptr)
        : ReferenceRecordDialog(ReferenceTableKind::Country, std::move(context), parent) {}
};

class TfmEditProvince final : public ReferenceRecordDialog {
    Q_OBJECT
public:
    explicit TfmEditProvince(ReferenceDialogContext context, QWidget* parent = nullptr)
        : ReferenceRecordDialog(ReferenceTableKind::Province, std::move(context), parent) {}
};

class TfmEditUniqueCalls final : public ReferenceRecordDialog {
    Q_OBJECT
public:
    explicit TfmEditUniqueCalls(ReferenceDialogContext context, QWidget* parent = nullptr)
        : ReferenceRecordDialog(ReferenceTableKind::UniqueCalls, std::move(context), parent) {}
};
