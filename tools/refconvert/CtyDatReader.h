#pragma once

#include <QHash>
#include <QList>
#include <QString>

// One prefix or whole call of a country file, with the overrides it carries.
struct CtyToken {
    QString Text;          // without "=" and overrides
    bool Exact = false;    // "=CALL": this whole call only
    int CQZone = -1;       // -1: the entity's own
    int ITUZone = -1;
    QString Continent;     // empty: the entity's own
    bool HasPosition = false;
    double Latitude = 0;   // north positive
    double Longitude = 0;  // east positive
    bool HasTimeOffset = false;
    double TimeDiff = 0;   // local minus UTC
};

// One entity of the country file.
struct CtyEntity {
    QString Prefix;        // primary prefix as written, "*" of WAE-only entities removed
    bool WaeOnly = false;
    QString Name;
    int CQZone = 0;
    int ITUZone = 0;
    QString Continent;
    double Latitude = 0;   // north positive
    double Longitude = 0;  // east positive (the file keeps west positive)
    double TimeDiff = 0;   // local minus UTC (the file keeps west positive)
    int DXCC = 0;
    QList<CtyToken> Tokens;
};

// Reads cty.dat, and from cty.csv the DXCC entity number of each primary prefix.
class CtyDatReader {
public:
    bool Read(const QString& ctyDatPath, const QString& ctyCsvPath, QString* error);
    const QList<CtyEntity>& Entities() const { return entities_; }

    static CtyToken ParseToken(const QString& text);

private:
    QList<CtyEntity> entities_;
};
