#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// One line of the "|"-separated country, area and call tables:
// masks|name|continent|offset|latitude|longitude|ITU|CQ|DXCC|kind|dates=DXCC.
struct CqrlogRow {
    QStringList Masks;   // as written, "%" a letter, "#" a digit, "?" either
    QString Name;
    QString Continent;
    double TimeDiff = 0; // local minus UTC (the file keeps west positive)
    QString Latitude;    // "12.34N"
    QString Longitude;   // "56.78E"
    QString ITUZone;     // first zone where several are given
    QString CQZone;
    int DXCC = 0;        // from the DXCC column, else from the "=N" suffix
    QDate StartDate;
    QDate EndDate;
    int Line = 0;
};

class CqrlogTableReader {
public:
    bool Read(const QString& path, QString* error);
    const QList<CqrlogRow>& Rows() const { return rows_; }
    const QStringList& Warnings() const { return warnings_; }

private:
    QList<CqrlogRow> rows_;
    QStringList warnings_;
};
