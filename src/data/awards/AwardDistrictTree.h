#pragma once

#include <QList>
#include <QString>

struct sqlite3;

// The items of every award of the new-contact statistics that counts one
// entry field and applies to the entered call, each with its standing over
// the award's logs: all confirmation kinds count, every date, the whole value.
struct AwardDistrictTree {
    struct Item {
        QString Key;
        QString Name;   // at most 30 characters
        QString Status; // "Wkd   ", "Cfm   " or empty, then the flags A, Q, E and L (blank when absent)
        // Key to 25, name to 30 and status to 10 characters, blank-separated.
        QString Text() const;
    };
    struct Branch {
        QString Description;
        QList<Item> Items;
    };
    QList<Branch> Branches; // awards that gave items, by description
    QString Message;        // why nothing is offered, when an award spans too many logs

    // db reaches the award file as "awards". Throws DatabaseError.
    static AwardDistrictTree Build(sqlite3* db, const QString& fieldName, const QString& dxccPrefix,
                                   const QString& mainPrefix, const QString& currentTable);
};
