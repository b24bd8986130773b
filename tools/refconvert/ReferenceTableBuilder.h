#pragma once

#include "CqrlogTableReader.h"
#include "CtyDatReader.h"
#include "reference/AdoXmlTable.h"
#include "reference/CallPattern.h"

#include <QDate>
#include <QHash>
#include <QStringList>

// Builds the shipped country, unique-call and province tables from the
// country files (current entities, whole-call exceptions, zone overrides)
// and the area tables (deleted entities, start dates, subdivisions, calls).
//
// The look-up takes the first matching row in table order, where the
// country files mean the longest matching prefix; rows are therefore split
// by mask length and written longest first, among masks of one length the
// narrower before those that hold them, and province masks that would hide
// a longer country prefix have it carved out. The province table is asked
// first, so a current province mask never keeps a call that the country
// file gives another entity, and takes the zones the country file gives a
// prefix of its own.
class ReferenceTableBuilder {
public:
    struct Sources {
        QList<CtyEntity> Entities;       // cty.dat with DXCC numbers
        QList<CqrlogRow> Countries;      // Country.tab: start dates by DXCC
        QList<CqrlogRow> Deleted;        // CountryDel.tab
        QList<CqrlogRow> Areas;          // AreaOK1RR.tbl
        QList<CqrlogRow> CallResolution; // CallResolution.tbl
        QDate Today;                     // masks valid today are checked against the country file
    };

    explicit ReferenceTableBuilder(Sources sources);

    void Build();
    const AdoXmlTable& CountryTable() const { return country_; }
    const AdoXmlTable& UniqueCallsTable() const { return unique_; }
    const AdoXmlTable& ProvinceTable() const { return province_; }
    // What was skipped or changed, one line each.
    const QStringList& Notes() const { return notes_; }

private:
    struct Place {
        QString Name;
        QString Continent;
        QString CQZone; // padded to two
        QString ITUZone;
        QString Latitude; // "12.34N"
        QString Longitude;
        double TimeDiff = 0;
    };
    struct Draft {
        Place Where;
        QString Prefix;     // provinces: the subdivision prefix
        QString ARRLPrefix; // stored form, "3D2[C]"
        int DXCC = 0;
        QString Status;
        QDate StartDate;
        QDate EndDate;
        std::vector<PatternSequence> Sequences;
        QStringList Regexes; // masks kept as expressions (not fixed sequences)
        // Length of the masks as written: narrowing around longer prefixes
        // lengthens a mask but leaves its place among the rows.
        int Length = 0;
        int Rank = 0; // tie order between sources of one length
        int Tier = 0; // then rows whose masks hold another place's narrower ones go later
        int Order = 0;
    };

    void BuildCountries();
    void BuildProvinces();
    void BuildUniqueCalls();
    void WriteRows(const QList<Draft>& drafts, AdoXmlTable& table, bool province);
    QList<Draft> SplitByLength(const QList<Draft>& drafts) const;
    static void SortRows(QList<Draft>& rows);
    void CarveLongerPrefixes(QList<Draft>& parts);
    QList<Draft> FollowCountryFile(const Draft& part) const;
    void PlaceNarrowMasksFirst(QList<Draft>& parts);
    Place EntityPlace(const CtyEntity& e, const CtyToken* token) const;
    bool Overrides(const CtyEntity& e, const CtyToken& t) const;
    bool NamesItsEntityAlone(const QString& prefix) const;

    Sources sources_;
    QHash<int, QString> arrlByDxcc_; // stored form
    QHash<int, QString> nameByDxcc_; // area-table entity names
    QHash<int, QDate> startByDxcc_;
    QList<Draft> countryRows_;    // written order
    QStringList currentLiterals_; // prefixes of current country rows
    struct EntityPrefix {
        QString Literal;
        int DXCC = 0;
        bool HasZones = false; // the prefix names zones of its own
        QString CQZone;        // padded, when it has
        QString ITUZone;
    };
    QList<EntityPrefix> entityPrefixes_;    // every prefix of the country file, shortest first
    QHash<QString, int> countryPrefixDxcc_; // prefixes of the current entities and their DXCC
    AdoXmlTable country_;
    AdoXmlTable unique_;
    AdoXmlTable province_;
    QStringList notes_;
};
