#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class SqlExecutor;

// One item of a database award: the key a contact's column must hold, the
// main prefix it belongs to (empty for every prefix) and its name.
struct AwardItem {
    QString AKey;
    QString bKey;
    QString Description;
    bool operator==(const AwardItem&) const = default;
};

// A column of Statistic as the file declares it.
struct AwardColumn {
    QString Name;
    QString Type; // declared type, upper case: VARCHAR(250), TEXT, BIT, INTEGER, DOUBLE, DATETIME
    int Width = 0; // of a VARCHAR column, else 0
};

// The database awards: rows of Statistic and their items in Diplom.
class AwardTable {
public:
    struct Award {
        qint64 Id = 0;
        QString Description;
    };
    using Values = QList<QPair<QString, QVariant>>;

    explicit AwardTable(const SqlExecutor& awards);

    // Every award by description.
    QList<Award> Awards() const;
    // Case-insensitive in every alphabet.
    std::optional<qint64> FindByDescription(const QString& description) const;
    // A new award with the defaults of a new row: Field "State", Type "OTHER",
    // NewQSO and All true, QSLType 7.
    qint64 InsertAward(const QString& description) const;
    // The first two awards are part of the program and are never deleted.
    static bool CanDelete(qint64 id) { return id != 1 && id != 2; }
    // False, without touching the file, for an award that cannot be deleted.
    bool DeleteAward(qint64 id) const;

    // The columns after Id, in table order.
    QList<AwardColumn> Columns() const;
    // The award's columns by name; empty when there is no such award.
    QVariantMap Read(qint64 id) const;
    QList<AwardItem> Items(qint64 id) const; // by AKey

    // Writes the values into the award (a new one when id is empty) and
    // replaces its items when given, all in one transaction; returns the
    // award's Id. Every name must be a column of Columns(); values are bound.
    qint64 Store(std::optional<qint64> id, const QString& newDescription, const Values& values,
                 const std::optional<QList<AwardItem>>& items) const;
    // Asked before each item with the items done and their total; true stops the store.
    using StopAsked = std::function<bool(int done, int total)>;
    // Store that may be stopped between items: then nothing is written and the result is empty.
    std::optional<qint64> StoreUnlessStopped(std::optional<qint64> id, const QString& newDescription,
                                             const Values& values, const std::optional<QList<AwardItem>>& items,
                                             const StopAsked& stop) const;
    // The declared width of a Diplom text column.
    int ItemWidth(const QString& column) const;

private:
    qint64 InsertRow(const QString& description) const;

    const SqlExecutor& awards_;
};
