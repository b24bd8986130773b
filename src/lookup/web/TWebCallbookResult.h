#pragma once

#include <QMetaType>
#include <QString>

// One web call-book answer, as the source that ran last left it.
struct TWebCallbookResult {
    QString QslVia;
    QString ErrorText; // error or not-found text; empty after a successful answer
    QString SourceUrl; // the source's last request, with passwords and keys masked
    QString Call;
    QString Name;
    QString Addr1;
    QString Addr2;
    QString Grid;
    QString HomePage; // blank-separated addresses
    QString Phone;
    QString Email;
    QString Rda;
    QString Country;
    QString Icq;
    QString Birthday;
    QString Comments;
};

Q_DECLARE_METATYPE(TWebCallbookResult)
