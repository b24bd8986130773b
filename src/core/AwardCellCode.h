#pragma once

#include <QString>

// How often the contacts of one award item, mode and band carry each flag.
struct AwardCellCounts {
    qint64 Qsos = 0;
    qint64 Sent = 0; // a QSL card sent
    qint64 Qsl = 0;  // a paper card received
    qint64 Lotw = 0;
    qint64 Eqsl = 0;
    qint64 Auto = 0; // credited automatically for the award

    void Add(const AwardCellCounts& other);
    bool operator==(const AwardCellCounts&) const = default;
};

// The confirmations an award accepts.
struct ConfirmationKinds {
    bool Qsl = true;
    bool Lotw = true;
    bool Eqsl = true;
};

namespace AwardCellCode {

// Confirmations of the accepted kinds; one contact confirmed three ways counts three.
qint64 Confirmations(const AwardCellCounts& counts, ConfirmationKinds kinds);
bool Confirmed(const AwardCellCounts& counts, ConfirmationKinds kinds);
// The standing of a cell: "Auto" (credited, not confirmed), "Wkd" (worked),
// "Wkd." (worked, card sent), "Cfm" (confirmed), "Cfm." (confirmed, card
// sent); empty without contacts.
QString Compact(const AwardCellCounts& counts, ConfirmationKinds kinds);
// Contacts, cards sent and confirmations joined by "."; the last is left out
// when no kind is accepted. Empty without contacts.
QString Detail(const AwardCellCounts& counts, ConfirmationKinds kinds);
// The stronger of two compact codes for a summary over modes: "Cfm." over
// "Cfm" over "Wkd." over "Wkd"; "Auto" never shows there.
QString Stronger(const QString& shown, const QString& code);

} // namespace AwardCellCode
