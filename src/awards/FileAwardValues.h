#pragma once

#include "core/AwardRules.h"

#include <QList>
#include <QString>

class IniDocument;

// One row of a contact's file-award values: a STATEEX award of awards.ini
// that applies to the contact and the item chosen for it.
struct AwardValueRow {
    QString Award;
    QString Value;
    bool Checked = false; // the memo the rows came from held a value
    bool operator==(const AwardValueRow&) const = default;
};

// A call-sign award of awardsEx.ini offered for the contact being entered.
struct CallsignAwardOffer {
    QString Award;
    QString Comment;
    bool Ticked = false;
};

namespace FileAwardValues {

// The sections of a kind ("STATEEX", "CALLSIGNEX"), sorted, that apply to the prefixes.
QStringList ApplyingSections(const IniDocument& ini, const QString& kind, const QString& dxccPrefix,
                             const QString& mainPrefix);

// A row per STATEEX award that applies, with the values of the memo
// (matched to the award ignoring case; a line of another award is dropped).
QList<AwardValueRow> Rows(const IniDocument& awards, const QString& dxccPrefix, const QString& mainPrefix,
                          const QString& memo);
// The memo of the rows: a line for every value that is not blank.
QString Memo(const QList<AwardValueRow>& rows);

// The items of an award to pick a value from: key and description, by key.
QList<QPair<QString, QString>> Items(const IniDocument& ini, const QString& award);

// The CALLSIGNEX awards the call is still new for.
QList<CallsignAwardOffer> Offers(const IniDocument& awardsEx, const QString& call, const QString& dxccPrefix,
                                 const QString& mainPrefix);
// "award,call,comment|" for every ticked offer; a blank comment gives the call.
QString PendingText(const QList<CallsignAwardOffer>& offers, const QString& call);
// Writes the pending records into awardsEx.ini with the new row's mark;
// true when anything was written.
bool Record(IniDocument& awardsEx, const QString& pendingText, qint64 unUsedIndex, qint64 logIndex);

} // namespace FileAwardValues
