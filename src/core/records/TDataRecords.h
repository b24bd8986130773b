#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <variant>
#include <vector>

class TIndexList;

// A small typed in-memory table: records whose fields have names and fixed
// kinds. Descendants name the fields, decide how a text becomes a value and
// how the table reads from and writes to text. Records keep the order they
// were added in; optional sorted indexes over one field follow every
// addition and deletion while they are active.
class TDataRecords {
public:
    enum class FieldKind { Integer, Float, Text, None };
    using Value = std::variant<std::monostate, qint32, double, QString>;

    struct Record {
        int Id = 0;       // given once, never reused
        int Position = 0; // place in insertion order
        std::vector<Value> Values;
        bool Empty = true; // no field stored yet
    };

    TDataRecords();
    virtual ~TDataRecords();
    TDataRecords(const TDataRecords&) = delete;
    TDataRecords& operator=(const TDataRecords&) = delete;

    void SetFieldNames(const QStringList& names);
    int FieldCount() const { return static_cast<int>(names_.size()); }
    const QStringList& FieldNames() const { return names_; }
    // Index of the field, ignoring case; -1 when absent.
    int FieldIndex(const QString& name) const;

    int Count() const { return static_cast<int>(records_.size()); }
    // The record at that place of the current order (the view when there is one).
    Record& At(int number);
    const Record& At(int number) const;
    Record& AddRecord();
    // Removes the record at that place of the insertion order.
    void DeleteRecord(int number);

    // Stores the text as the field's value; unknown fields change nothing and give false.
    bool SetField(Record& record, int fieldIndex, const QString& text);
    bool SetField(Record& record, const QString& fieldName, const QString& text);

    virtual FieldKind FieldType(int fieldIndex) const = 0;

    bool SaveToFile(const QString& path, QString* error = nullptr) const;
    bool LoadFromFile(const QString& path, QString* error = nullptr);
    virtual void SaveToStrings(QStringList& lines) const;
    virtual void RecordToStrings(QStringList& lines, int number) const;
    virtual bool AppendRecordToFile(const QString& path, int number) const;
    virtual void LoadFromStrings(const QStringList& lines);

    // A sorted index over one field, owned by the table.
    TIndexList& AddIndex(int fieldIndex, bool descending = false);
    // While active every added or deleted record enters or leaves every index.
    void SetIndexesActive(bool active);
    // Shows the records in the index's order; ClearView goes back to insertion order.
    void SetView(TIndexList* view) { view_ = view; }
    void ClearView() { view_ = nullptr; }

protected:
    // Turns the text into the field's value; the base stores nothing.
    virtual bool StoreField(Record& record, int fieldIndex, const QString& text);
    // Called for a new record before it joins the table.
    virtual void InitRecord(Record& record) const;
    void ClearRecords();

private:
    friend class TIndexList;
    QStringList names_;
    int nextId_ = 0;
    std::vector<std::unique_ptr<Record>> records_;
    std::vector<std::unique_ptr<TIndexList>> indexes_;
    bool indexesActive_ = false;
    TIndexList* view_ = nullptr;
};

// Records of a TDataRecords sorted by one field (ties by insertion order).
class TIndexList {
public:
    TIndexList(const TDataRecords& owner, int fieldIndex, bool descending);

    int Count() const { return static_cast<int>(entries_.size()); }
    TDataRecords::Record* At(int place) const { return entries_[static_cast<size_t>(place)]; }
    // Fills the index with every record of the table and sorts it; the count.
    int Rebuild();
    // Puts the record at its sorted place; returns that place.
    int Insert(TDataRecords::Record* record);
    void Remove(const TDataRecords::Record* record);
    // Takes the record out and inserts it again; throws when it is not in the index.
    int Reposition(TDataRecords::Record* record);
    // The first (last: false) place whose key equals value; -1 when none.
    int Find(const TDataRecords::Value& value, bool first = true) const;

    // Key comparison of a value with a record's field: integers and floats by
    // value (no overflow), texts ignoring case, a missing text before any text.
    int CompareKey(const TDataRecords::Value& value, const TDataRecords::Record& record) const;

private:
    int Compare(const TDataRecords::Record& a, const TDataRecords::Record& b) const;

    const TDataRecords& owner_;
    int field_;
    int sign_;
    std::vector<TDataRecords::Record*> entries_;
};
