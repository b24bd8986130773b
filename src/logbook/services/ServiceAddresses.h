#pragma once

#include <QDate>
#include <QString>
#include <QUrl>

class FormStorage;

// The addresses of the two confirmation services and the requests sent to
// them. User and password travel in the query, as both services require,
// percent-encoded; they never go into the addresses the browser opens.
struct ServiceAddresses {
    QString Lotw = QStringLiteral("https://lotw.arrl.org");
    QString Eqsl = QStringLiteral("https://www.eqsl.cc");

    // The settings LotwServiceAddress and EqslServiceAddress of the window's
    // key; the defaults where they are blank.
    static ServiceAddresses Read(const FormStorage& storage);

    // The LoTW report of the confirmations received since the day.
    QUrl LotwReport(const QString& user, const QString& password, const QDate& since) const;
    // The eQSL inbox page that prepares the file of confirmations since the day.
    QUrl EqslInbox(const QString& user, const QString& password, const QDate& since) const;
    // The prepared eQSL file named by the inbox page's link; empty when the
    // link is not a relative path (at most 999 characters) on the eQSL host,
    // or climbs above its root.
    QUrl EqslFile(const QString& link) const;
    // The account pages, opened without credentials.
    QUrl LotwAccountPage() const;
    QUrl EqslAccountPage() const;
};

// What the eQSL inbox page answered: the link to the prepared ".ADI file",
// or else the text of its first H3 heading.
struct EqslInboxAnswer {
    QString Link;
    QString Heading;

    static EqslInboxAnswer Parse(const QString& page);
    // The heading eQSL shows when nothing was confirmed since the day.
    static QString NoEntriesText() { return QStringLiteral("You have no log entries"); }
};
