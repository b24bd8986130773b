/*
 * Builds the column lists that describe the reference tables, each column given by a name, a type,
 * a length and a flag for long text. Small helpers fill in the type part, so a table reads as a
 * plain sequence of names. The lists hold no rows and are built anew on each call;
 * ReferenceTableFile starts its empty table from one of them.
 */
#include "reference/ReferenceSchemas.h"

namespace ReferenceSchemas {

namespace {
AdoColumn Int(const char* name) {
    return {name, AdoType::Int, 0, false};
}
AdoColumn Float(const char* name) {
    return {name, AdoType::Float, 0, false};
}
AdoColumn Date(const char* name) {
    return {name, AdoType::DateTime, 0, false};
}
AdoColumn Text(const char* name, int length = 255) {
    return {name, AdoType::String, length, false};
}
// Has the same type and length as a default Text column; only the last flag sets it apart.
AdoColumn Memo(const char* name) {
    return {name, AdoType::String, 255, true};
}
} // namespace

// TimeDiff is a float: several countries keep half-hour offsets (India +5.5).
QList<AdoColumn> CountryColumns() {
    return {Int("id"),         Text("ARRLPrefix"), Int("DXCC"),       Text("Continent"),  Text("Country"),
            Text("CQZone"),    Text("ITUZone"),    Text("Latitude"),  Text("Longitude"),  Text("Status"),
            Date("StartDate"), Date("EndDate"),    Float("TimeDiff"), Memo("PrefixList"), Memo("Comment")};
}

QList<AdoColumn> UniqueCallsColumns() {
    return {Int("id"),          Text("Callsign"),  Text("Country"),   Text("Continent"), Text("Prefix"),
            Text("ARRLPrefix"), Text("Latitude"),  Text("Longitude"), Text("ITUZone"),   Text("CQZone"),
            Text("QSL"),        Date("StartDate"), Date("EndDate"),   Int("DXCC")};
}

// Longitude stands before Latitude here, the reverse of the two lists above.
QList<AdoColumn> ProvinceColumns() {
    return {Int("id"),         Text("Prefix"),    Text("ARRLPrefix"), Int("DXCC"),        Float("TimeDiff"),
            Text("Continent"), Text("Country"),   Text("CQZone"),     Text("ITUZone"),    Text("Longitude"),
            Text("Latitude"),  Date("StartDate"), Date("EndDate"),    Memo("PrefixList"), Memo("Comment")};
}

} // namespace ReferenceSchemas
