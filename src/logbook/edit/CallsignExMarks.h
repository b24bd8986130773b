#pragma once

#include <QList>
#include <QString>

class IniDocument;
struct QsoRecord;

// The marks of the call-sign awards in awardsEx.ini for one contact. A
// section whose AType is "CALLSIGNEX" credits each call once: the key named
// by the call holds the operator's comment followed by the contact's mark
// "<<key,log index>>". A section that marks another contact of the call is
// not offered for this one, so it is never touched through it.
class CallsignExMarks {
public:
    struct Item {
        QString Award; // the section name
        QString Comment;
        bool Ticked = false;
    };

    // The awards the contact may hold, in the file's order; prefix and
    // dxccPrefix lists ("0" for any) limit an award to those territories.
    static QList<Item> Offered(const IniDocument& ini, const QsoRecord& qso, qint64 logIndex);
    // Writes the items back: an unticked item loses the call's key; a ticked
    // one gets its comment (the call when there is none) and this contact's mark.
    static void Store(IniDocument& ini, const QList<Item>& items, const QsoRecord& qso, qint64 logIndex);
    // A comment as the file can hold it: without "," and "|".
    static QString CleanComment(const QString& comment);
};
