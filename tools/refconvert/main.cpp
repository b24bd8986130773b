// Builds the shipped reference tables (share/vornik/db) from Debian's country
// files (hamradio-files) and area tables (cqrlog-data).
#include "CqrlogTableReader.h"
#include "CtyDatReader.h"
#include "ReferenceTableBuilder.h"
#include "reference/AdoXmlTable.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimeZone>
#include <cstdio>

namespace {

bool WriteTable(const AdoXmlTable& table, const QString& dir, const QString& name,
                const QString& schemaName) {
    QString error;
    if (!table.Write(dir + '/' + name, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    const AdoXmlTable schema(table.Columns());
    if (!schema.Write(dir + '/' + schemaName, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    std::printf("%s: %d rows\n", qPrintable(name), table.RowCount());
    return true;
}

bool ReadArea(const QString& path, QList<CqrlogRow>& rows, QStringList& notes) {
    CqrlogTableReader reader;
    QString error;
    if (!reader.Read(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    rows = reader.Rows();
    notes += reader.Warnings();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Builds the shipped country, unique-call and province tables.");
    parser.addHelpOption();
    parser.addOption({"cty", "Folder of cty.dat and cty.csv.", "dir", "/usr/share/hamradio-files"});
    parser.addOption({"areas", "Folder of Country.tab, CountryDel.tab, AreaOK1RR.tbl, CallResolution.tbl.",
                      "dir", "/usr/share/cqrlog/ctyfiles"});
    parser.addOption({"out", "Output folder.", "dir", "share/vornik/db"});
    parser.process(app);
    const QString cty = parser.value("cty");
    const QString areas = parser.value("areas");
    const QString out = parser.value("out");

    ReferenceTableBuilder::Sources sources;
    QStringList notes;
    CtyDatReader ctyReader;
    QString error;
    if (!ctyReader.Read(cty + "/cty.dat", cty + "/cty.csv", &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    sources.Entities = ctyReader.Entities();
    if (!ReadArea(areas + "/Country.tab", sources.Countries, notes) ||
        !ReadArea(areas + "/CountryDel.tab", sources.Deleted, notes) ||
        !ReadArea(areas + "/AreaOK1RR.tbl", sources.Areas, notes) ||
        !ReadArea(areas + "/CallResolution.tbl", sources.CallResolution, notes))
        return 1;
    // "Today" of the sources, so the same files always give the same tables.
    QDateTime newest;
    for (const QString& f :
         {cty + "/cty.dat", cty + "/cty.csv", areas + "/AreaOK1RR.tbl", areas + "/Country.tab"}) {
        const QDateTime m = QFileInfo(f).lastModified().toUTC();
        if (!newest.isValid() || m > newest)
            newest = m;
    }
    sources.Today = newest.date();

    ReferenceTableBuilder builder(std::move(sources));
    builder.Build();
    notes += builder.Notes();
    for (const QString& n : notes)
        std::printf("note: %s\n", qPrintable(n));
    QDir().mkpath(out);
    const bool ok = WriteTable(builder.CountryTable(), out, "CountryDataEx.xml", "CountryDataExSchema.xml") &&
                    WriteTable(builder.UniqueCallsTable(), out, "UniqueCalls.xml", "UniqueCallsSchema.xml") &&
                    WriteTable(builder.ProvinceTable(), out, "Province.xml", "ProvinceSchema.xml");
    return ok ? 0 : 1;
}
