// What a downloaded list must be before it may replace the local copy: the
// real files pass, and what a server answers in their place (an error page
// with status 200, a cut file, a table of another kind) is refused with a
// reason.
#include "reference/DownloadCheck.h"
#include "ShippedTables.h"
#include "TestEnvironment.h"
#include "platform/ZipArchive.h"
#include "FileBytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {


// The page also holds a piece shaped like a cty.dat header, with colons and a closing semicolon,
// so looking for that shape alone would let it pass as a country list.
const QByteArray kErrorPage = "<!DOCTYPE html>\n<html><head><title>Maintenance</title></head>"
                              "<body>The file is not available; K1ABC: 5: 8: NA: 40: 70: 5: K;</body></html>";

} // namespace

TEST(DownloadCheck, RealListsPassAndWhatComesInTheirPlaceIsRefused) {
    TestEnvironment env;
    QTemporaryDir dir;
    const QByteArray cty = ReadAll("/usr/share/hamradio-files/cty.dat");
    // Without this, a missing file would look like a refused download further down.
    ASSERT_FALSE(cty.isEmpty());
    const QByteArray countries = ReadAll(ShippedTables::Path("CountryDataEx.xml"));
    const QByteArray uniques = ReadAll(ShippedTables::Path("UniqueCalls.xml"));
    const QByteArray modes = ReadAll(ShippedTables::Path("modes.xml"));
    const QString member = dir.filePath("member.txt");
    {
        // The inner block closes the file, so its text is on disk before the archive is built from
        // it.
        QFile file(member);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("definition");
    }
    ASSERT_TRUE(ZipArchive::Create(dir.filePath("good.zip"), {{"DXCC.stc1", member}}));
    const QByteArray zip = ReadAll(dir.filePath("good.zip"));

    struct Case {
        const char* name;
        QByteArray content;
        const char* refusal; // empty: the file passes
    };
    // The name decides how strict the check is. A table of modes is valid XML but lacks a column
    // that the country table needs, and half of it is no table at all. notes.xml merely has to be
    // well-formed, so the unclosed item fails, and page.htm may be a web page.
    const Case cases[] = {
        {"cty.dat", cty, ""},
        {"Cty.dat", kErrorPage, "web page"},
        {"cty.dat", cty.left(cty.indexOf(':')), "no country"},
        {"CountryDataEx.xml", countries, ""},
        {"CountryDataEx.xml", modes, "no column ARRLPrefix"},
        {"UniqueCalls.xml", uniques, ""},
        {"UniqueCalls.xml", kErrorPage, "no table"},
        {"modes.xml", modes, ""},
        {"modes.xml", kErrorPage, "no table"},
        {"modes.xml", modes.left(modes.size() / 2), "no table"},
        {"LoTW_Data.txt", "K1ABC,2024-05-01,10:00:00\r\nDL1XYZ,2024-05-02,11:00:00\r\n", ""},
        {"LoTW_Data.txt", kErrorPage, "web page"},
        {"AGMemberList.txt", kErrorPage, "web page"},
        {"update.zip", zip, ""},
        {"update.zip", kErrorPage, "Cannot read the archive"},
        {"notes.xml", "<list><item/></list>", ""},
        {"notes.xml", "<list><item></list>", "no XML"},
        {"page.htm", kErrorPage, ""},
        {"MASTER.SCP", "K1ABC\nDL1XYZ\n", ""},
        {"MASTER.SCP", kErrorPage, "web page"},
    };
    for (const Case& c : cases) {
        // Names repeat in the table, so the first 30 bytes tell the cases apart.
        SCOPED_TRACE(std::string(c.name) + " holding " + c.content.left(30).toStdString());
        // The staged file has the same neutral name in each case, so the kind can come from the
        // first argument alone. Truncate keeps a short text from ending in the rest of a longer
        // one.
        const QString path = dir.filePath("staged");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        // Closing writes out buffered bytes; Check opens the path for itself and would otherwise
        // see a cut file.
        file.close();
        const QString refusal = DownloadCheck::Check(QString::fromLatin1(c.name), path);
        if (*c.refusal == 0)
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        else
            EXPECT_TRUE(refusal.contains(QLatin1String(c.refusal))) << refusal.toStdString();
    }
}
