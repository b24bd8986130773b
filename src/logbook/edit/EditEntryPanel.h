#pragma once

#include <QString>
#include <QStringList>

struct QsoRecord;

// What editing from the log grid needs of the entry panel: its band list for
// the edit windows, whether a call is being entered, and taking a contact
// back for a quick edit. The entry panel implements it.
class EditEntryPanel {
public:
    virtual ~EditEntryPanel() = default;
    virtual QStringList BandItems() const = 0;
    virtual bool HasEnteredCall() const = 0;
    // The contact's call, date, time, band, mode, name, QTH and states into the
    // fields with the clock stopped; a non-empty `worked` call turns on the
    // listening mode with it.
    virtual void ShowContactForQuickEdit(const QsoRecord& row, const QString& worked) = 0;
};
