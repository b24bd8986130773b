#pragma once

#include <QString>

// The running log as outside programs drive it: the open log, the fields of
// the QSO being entered, and its save and clearing. Every call acts as the
// operator's own typing and keys do, but never opens a box: a failure, a
// refused save (its message names the field) and a call while the program
// waits on a box of its own are thrown.
class AutomationBackend {
public:
    enum class Field { Name, Qth, State, Grid, Iota, ReportReceived, ReportSent };

    virtual ~AutomationBackend() = default;

    virtual QString MyCallSign() const = 0;
    // The database files; never a password or any other secret.
    virtual QString AwardsConnection() const = 0;
    virtual QString DbConnection() const = 0;
    virtual QString LogConnection() const = 0;
    // The open log's table; empty while no log is open.
    virtual QString LogName() const = 0;

    virtual void SetCallsign(const QString& call) = 0;
    virtual QString FieldText(Field field) const = 0;
    virtual void SetFieldText(Field field, const QString& text) = 0;
    virtual void SaveQso() = 0;
    virtual void ClearQso() = 0;
};
