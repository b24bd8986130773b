/*
 * Fills the program-wide reference tables and connects them to the call-sign rules and the data
 * module for as long as the object lives. Files read through ShippedTable::Load are tried in the
 * data folder first and then in the shipped copy, so a false result can still mean that the
 * shipped data is in use. Loading therefore goes on after a failure, and the message is kept in
 * problems_ until TakeLoadProblems hands it over. Seeding the mode tables is separate from LoadAll
 * because it fills the database behind adm_, not lists in memory.
 */
#include "reference/ReferenceStartup.h"

#include "core/BandTableFile.h"
#include "core/CallsignRules.h"
#include "core/FrequencyConversion.h"
#include "data/BandPlan.h"
#include "data/ModeTable.h"
#include "data/TAdm.h"
#include "data/settings/TIni.h"
#include "data/sql/DatabaseError.h"
#include "platform/DataFolder.h"
#include "reference/AdoXmlTable.h"
#include "reference/BandTableStore.h"
#include "reference/CtyResolver.h"
#include "reference/NoDstList.h"
#include "reference/ReferenceFields.h"
#include "reference/ReferenceLists.h"
#include "reference/ShippedTable.h"
#include "reference/TPrefixList.h"
#include "reference/TProvinceList.h"
#include "reference/TUniqueCallList.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <bit>
#include <cmath>
#include <utility>

namespace {

// Byte offsets of a band record that tell a written record from damage: the
// two edges and the length bytes of the three texts.
constexpr int kEdgeOffsets[] = {0, 8};
// These point at length bytes that lie 11 bytes apart. They repeat the layout that BandTableFile
// decodes, so the two must change together.
constexpr int kTextOffsets[] = {16, 27, 38};
// Above the highest amateur band in MHz, with room to spare.
constexpr double kHighestMhz = 1.0e7;

// The program's settings file remembers that the band file was given the
// bands it lacked.
const QString kBandTableSection = QStringLiteral("BandTable");
const QString kLackingBandsAddedKey = QStringLiteral("LackingBandsAdded");

// Why the bytes are no band file, or empty. The program writes whole records
// of texts within their capacity and edges that are frequencies; anything else
// was cut short or overwritten.
QString BandFileProblem(const QByteArray& bytes) {
    // An empty file must be caught first: 0 % RecordSize is 0, so it would pass the size check and
    // the loop would find nothing wrong.
    if (bytes.isEmpty())
        return QStringLiteral("the file is empty");
    if (bytes.size() % BandTableFile::RecordSize != 0)
        return QStringLiteral("the file is cut short (%1 bytes, records are %2)")
            .arg(bytes.size())
            .arg(BandTableFile::RecordSize);
    for (qsizetype at = 0; at < bytes.size(); at += BandTableFile::RecordSize) {
        const int record = int(at / BandTableFile::RecordSize) + 1;
        // The cast matters where char is signed: a byte of 0xFF would read as -1 and pass the
        // comparison, while as 255 it is measured as a length.
        for (int offset : kTextOffsets)
            if (static_cast<unsigned char>(bytes[at + offset]) > BandTableFile::TextCapacity)
                return QStringLiteral("record %1 is damaged").arg(record);
        for (int offset : kEdgeOffsets) {
            // The eight bytes are read as a little-endian integer and then taken as the bits of a
            // double, so the result depends neither on the machine's byte order nor on the
            // buffer's alignment.
            const double mhz =
                std::bit_cast<double>(qFromLittleEndian<quint64>(bytes.constData() + at + offset));
            // The isfinite test is needed for NaN, which would slip through both comparisons. An
            // edge of exactly 0 is accepted.
            if (!std::isfinite(mhz) || mhz < 0 || mhz > kHighestMhz)
                return QStringLiteral("record %1 is damaged").arg(record);
        }
    }
    return {};
}

// Checks the whole file before it changes a row, so a false return leaves the program's table
// untouched and the shipped copy can be read by a second call.
bool ReadBandFile(const QString& path, QString* problem) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    *problem = BandFileProblem(bytes);
    if (!problem->isEmpty())
        return false;
    // Rows the file does not reach keep what they held; records after the 21st are not read.
    TBandTable& table = ProgramBandTable();
    const int records = std::min<int>(int(bytes.size() / BandTableFile::RecordSize), TBandTable::RowCount);
    // Records count from 0 and table rows from 1: record 0 fills Row(1), record 20 fills Row(21).
    for (int i = 0; i < records; ++i)
        table.Row(i + 1) = BandTableFile::DecodeRecord(QByteArrayView(bytes).sliced(
            qsizetype(i) * BandTableFile::RecordSize, BandTableFile::RecordSize));
    return true;
}

// A shipped table file with the given columns, read into `table`.
bool ReadColumns(const QString& path, const QStringList& columns, AdoXmlTable& table,
                 std::vector<int>& indexes, QString* problem) {
    // Reading into a local table keeps the caller's table as it was when the file cannot be read
    // or lacks a column.
    AdoXmlTable read;
    if (!read.Read(path, problem) || !ReferenceFields::FindColumns(read, columns, indexes, problem))
        return false;
    table = std::move(read);
    return true;
}

// Turns "db/modes.xml" into "db\modes.xml", the spelling ReferenceTableFile also uses for data
// folder names. Problems are still filed under the constant with the forward slash.
QString DataFolderName(const char* file) {
    QString name = QString::fromLatin1(file);
    name.replace('/', '\\');
    return name;
}

} // namespace

// countryFinder_ is constructed before territoryLookup_, in the order the members are declared.
// The lambda only captures this and reads the date when it is called, so it must not be called
// until construction is done.
ReferenceStartup::ReferenceStartup(TAdm& adm)
    : adm_(adm), countryFinder_(CountryPrefixes(), [this] { return territoryLookup_.LastLookupDate(); }),
      territoryLookup_(CountryPrefixes(), ProvincePrefixes(), UniqueCallList()) {
    SetCountryCallsignFinder(&countryFinder_);
    adm_.SetTerritoryLookup(&territoryLookup_);
}

// Both registrations point at members of this object and have to go before the members do. The
// call-sign finder is cleared only if it is still this one, so a finder installed later by someone
// else stays in place.
ReferenceStartup::~ReferenceStartup() {
    adm_.SetTerritoryLookup(nullptr);
    if (InstalledCountryCallsignFinder() == &countryFinder_)
        SetCountryCallsignFinder(nullptr);
}

void ReferenceStartup::LoadAll() {
    LoadBandTable();
    LoadNoDstList();
    LoadCtyFile();
    LoadCountryTable();
    LoadUniqueCalls();
    LoadProvinceTable();
}

// There are three cases. A missing file is handled by BandTableFile::Load, a readable one is
// loaded as it is, and a damaged one is replaced in memory by the shipped copy. ownFile stays true
// only while the data folder's file matches the table, and without it neither the file nor the
// setting is written.
void ReferenceStartup::LoadBandTable() {
    QString error;
    const QString path = DataFolder::Resolve(QString::fromLatin1(BandFile));
    bool ownFile = true;
    const bool newTable = !QFileInfo::exists(path);
    if (newTable) {
        ownFile = BandTableFile::Load(path, ProgramBandTable(), &error);
        if (!ownFile)
            Warn(BandFile, error);
    } else if (!ShippedTable::Load(QString::fromLatin1(BandFile), ReadBandFile, &error)) {
        ownFile = false; // a damaged file is left as it is
        Warn(BandFile, error);
    }
    // A table kept from before it knew every band gains them once, written
    // back as an edit of the table is; a band the operator takes out later
    // stays out. A damaged file is left as it is.
    TIni settings;
    // The setting counts only for a file that existed and was read. A new file ignores a mark left
    // by an earlier one, so it gets its bands checked again.
    const bool given =
        ownFile && !newTable && settings.ReadBool(kBandTableSection, kLackingBandsAddedKey, false);
    if (!given) {
        // The order of the conditions matters: the bands are added in memory even for a damaged
        // file, but written only to an own file. If writing fails, the mark is not set and the
        // next start tries again.
        if (ProgramBandTable().AddLackingBands() && ownFile &&
            !BandTableFile::Write(path, ProgramBandTable(), &error))
            Warn(BandFile, error);
        else if (ownFile)
            settings.WriteBool(kBandTableSection, kLackingBandsAddedKey, true);
    }
    LoadAntennaTable();
}

void ReferenceStartup::LoadAntennaTable() {
    QString error;
    if (!BandTableStore::LoadAntennaTable(&error))
        Warn(AntennaFile, error);
}

void ReferenceStartup::LoadNoDstList() {
    adm_.NoDstPrefixes = NoDstList::Load(DataFolder::Resolve(QStringLiteral("DayLightList.dat")));
}

void ReferenceStartup::LoadCtyFile() {
    // May run twice, for the data folder's file and then for the shipped one. Line errors are
    // filed under cty.dat even when the load succeeds, since single bad entries do not reject the
    // file.
    const auto load = [this](const QString& path, QString* problem) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *problem = file.errorString();
            return false;
        }
        // Every entity ends with ';': a file that does not was cut short.
        if (!file.readAll().trimmed().endsWith(';')) {
            *problem = QStringLiteral("the file is cut short or is no country file");
            return false;
        }
        QStringList errors;
        const bool read = CtyRecords().LoadFile(path, &errors);
        Warn(CtyFile, errors);
        // A file can end with ';' and still yield no entries, so the count is checked as well.
        if (read && CtyRecords().CtyRecordCount() > 0)
            return true;
        *problem = QStringLiteral("the file holds no country entries");
        return false;
    };
    QString error;
    if (!ShippedTable::Load(QString::fromLatin1(CtyFile), load, &error))
        Warn(CtyFile, error);
}

void ReferenceStartup::LoadCountryTable() {
    QString error;
    // The leading :: is needed: inside the class the plain name finds this method, which takes no
    // argument, and hides the free function.
    if (!::LoadCountryTable(&error))
        Warn(CountryFile, error);
    Warn(CountryFile, CountryPrefixes().LoadWarnings());
}

void ReferenceStartup::LoadUniqueCalls() {
    QString error;
    if (!::LoadUniqueCallsTable(&error))
        Warn(UniqueCallFile, error);
    Warn(UniqueCallFile, UniqueCallList().LoadWarnings());
}

void ReferenceStartup::LoadProvinceTable() {
    QString error;
    if (!::LoadProvinceTable(&error))
        Warn(ProvinceFile, error);
    Warn(ProvinceFile, ProvincePrefixes().LoadWarnings());
}

void ReferenceStartup::SeedModeTables() {
    // A database error in the mode step also skips the band plan. It becomes a load problem
    // instead of reaching the caller.
    try {
        SeedModes();
        SeedBandPlan();
    } catch (const DatabaseError& error) {
        Warn(ModeFile, error.Message());
    }
}

void ReferenceStartup::SeedModes() {
    const SqlExecutor& logs = adm_.LogWorkQuery();
    // Existing rows are left alone, so seeding again neither duplicates modes nor undoes the
    // operator's changes.
    if (!ModeTable::IsEmpty(logs))
        return;
    AdoXmlTable table;
    std::vector<int> c;
    const auto read = [&](const QString& path, QString* problem) {
        return ReadColumns(path,
                           {QStringLiteral("Mode"), QStringLiteral("Mode_ADIF"), QStringLiteral("Report")},
                           table, c, problem);
    };
    QString error;
    if (!ShippedTable::Load(DataFolderName(ModeFile), read, &error))
        Warn(ModeFile, error);
    QList<ModeTable::Entry> modes;
    // If no file could be read, the table has no rows, so the loop never touches the indexes in c,
    // which may then be empty.
    for (int row = 0; row < table.RowCount(); ++row) {
        const QString mode = table.Value(row, c[0]).toString().trimmed();
        if (!mode.isEmpty())
            modes.append({mode, table.Value(row, c[1]).toString().trimmed(),
                          table.Value(row, c[2]).toString().trimmed()});
    }
    ModeTable::Add(logs, modes);
}

void ReferenceStartup::SeedBandPlan() {
    const BandPlan plan(adm_.LogWorkQuery());
    if (!plan.IsEmpty())
        return;
    AdoXmlTable table;
    std::vector<int> c;
    const auto read = [&](const QString& path, QString* problem) {
        return ReadColumns(path,
                           {QStringLiteral("Bands"), QStringLiteral("Modes"), QStringLiteral("TrcvrMode"),
                            QStringLiteral("MmvariMode"), QStringLiteral("StartFreq"),
                            QStringLiteral("EndFreq"), QStringLiteral("Preferred")},
                           table, c, problem);
    };
    QString error;
    if (!ShippedTable::Load(DataFolderName(BandPlanFile), read, &error))
        Warn(BandPlanFile, error);
    QList<BandPlan::Segment> segments;
    for (int row = 0; row < table.RowCount(); ++row) {
        // The argument is the position in the name list above, not in the file: text(0) is Bands
        // and number(4) is StartFreq. A value that is no number becomes 0.
        const auto text = [&](int column) { return table.Value(row, c[column]).toString().trimmed(); };
        const auto number = [&](int column) { return table.Value(row, c[column]).toInt(); };
        segments.append({text(0), text(1), text(2), text(3), number(4), number(5), number(6)});
    }
    plan.Add(segments);
}

LoadProblems ReferenceStartup::TakeLoadProblems() {
    // The exchange leaves an empty collection behind, so a problem is handed out once.
    return std::exchange(problems_, {});
}

void ReferenceStartup::Warn(const char* file, const QString& text) {
    problems_.Add(QString::fromLatin1(file), text);
}

void ReferenceStartup::Warn(const char* file, const QStringList& texts) {
    for (const QString& text : texts)
        Warn(file, text);
}
