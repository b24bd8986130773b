#pragma once

#include <QObject>
#include <QString>

// What a data-aware button acts on: a set of records with a current record
// and an edit state. Windows implement it over their own model; it announces
// every change of state or record with Changed.
class TDataSetLink : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    using QObject::QObject;

    virtual State DataSetState() const = 0;
    virtual bool IsEmpty() const = 0;
    virtual bool IsFirst() const = 0;
    virtual bool IsLast() const = 0;
    // The field (or with an empty name the whole set) can be changed.
    virtual bool CanModify(const QString& field) const = 0;
    virtual bool FieldIsNull(const QString& field) const = 0;
    virtual bool HasAfterEdit() const { return false; }

    // Each returns false when it did not happen; Post also keeps the reason in LastError.
    virtual bool Post() = 0;
    virtual bool Cancel() = 0;
    virtual bool First() { return false; }
    virtual bool Prior() { return false; }
    virtual bool Next() { return false; }
    virtual bool Last() { return false; }
    virtual bool Refresh() { return false; }
    virtual bool Insert() { return false; }
    virtual bool Append() { return false; }
    virtual bool Delete() { return false; }
    virtual bool Edit() { return false; }
    virtual bool View() { return false; }
    virtual bool ClearField(const QString&) { return false; }
    virtual QString LastError() const { return {}; }

signals:
    void Changed();
};
