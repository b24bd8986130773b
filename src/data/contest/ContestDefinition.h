#pragma once

#include <QString>
#include <QVariantMap>

// One row of the table Contest: a contest's name, exchange, dupe, tour and
// lock rules and its plug-in, held by column name so the rules editor can bind
// its controls to the columns.
struct ContestDefinition {
    qint64 Id = 0; // 0 for a row not stored yet
    QVariantMap Values;

    QString Text(const QString& column) const { return Values.value(column).toString(); }
    int Number(const QString& column) const { return Values.value(column).toInt(); }
    // Yes/No columns: any non-zero is true.
    bool Flag(const QString& column) const { return Values.value(column).toLongLong() != 0; }
    void SetText(const QString& column, const QString& value) { Values.insert(column, value); }
    void SetNumber(const QString& column, int value) { Values.insert(column, value); }
    void SetFlag(const QString& column, bool value) { Values.insert(column, value ? -1 : 0); }

    QString Name() const { return Text(QStringLiteral("CONTEST")); }
};
