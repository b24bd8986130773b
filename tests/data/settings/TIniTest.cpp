/*
 * Runs TIni against real files in the folder of a TestEnvironment and compares both the value it
 * returns and the bytes it leaves on disk. Reads get the same byte check as writes, because a read
 * writes its default back when the key is missing, empty or malformed. Most rules are rows of one
 * table, each run with its own folder and its own TIni. The other tests cover file names, changes
 * made by other programs, writes that run out of room, and file modes.
 */
#include "data/settings/TIni.h"
#include "FileSizeLimit.h"
#include "SecretFileProbes.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened yields the marker "<missing>", so a failed comparison tells it
// apart from an empty file.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// WriteOnly truncates, so the bytes replace whatever the file held. The local QFile closes on
// return, which puts the bytes on disk before TIni looks at them. The ASSERT leaves only this
// helper; the calling test goes on.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString Bool(bool value) {
    return value ? "true" : "false";
}

// Holds what a tidy rewrite would destroy: a comment, a padded section header, blanks around "=",
// a line without "=", an empty line and a last line without a line ending. The rows below expect
// all of it back except the one edit they make.
const QByteArray kShared = "; written by an outside program\r\n"
                           "  [QSO]  \r\n"
                           "Call = OLD   \r\n"
                           "Name=Ivan\r\n"
                           "garbage line\r\n"
                           "\r\n"
                           "[Other]\r\n"
                           "x=1";

} // namespace

TEST(TIni, ProfileRules) {
    struct Case {
        const char* what;
        const char* filename; // TIni.Filename; null keeps the program's own file
        const char* diskName; // file in the data folder before and after
        QByteArray before;    // null: no file
        std::function<QString(TIni&)> op;
        QString result;
        QByteArray after;
    };
    // Added lines take the ending the file already uses: the first row gains "Call=abc\r\n", the
    // second keeps plain "\n", and a file created from nothing gets "\n". 4294967296 is 2 to the
    // power 32, so it has only digits and still does not fit a 32-bit integer.
    const Case cases[] = {
        {"missing key gets its default written", "vovov.ini", "vovov.ini", "[QSO]\r\nName=Ivan\r\n",
         [](TIni& ini) { return ini.ReadString("QSO", "Call", "abc"); }, "abc",
         "[QSO]\r\nName=Ivan\r\nCall=abc\r\n"},
        {"empty key counts as missing", "vovov.ini", "vovov.ini", "[QSO]\nCall=\nName=Ivan\n",
         [](TIni& ini) { return ini.ReadString("QSO", "Call", "abc"); }, "abc",
         "[QSO]\nCall=abc\nName=Ivan\n"},
        {"missing file and section are created", "loginput", "loginput.INI", QByteArray(),
         [](TIni& ini) { return ini.ReadString("QSO", "Call", "UA1A"); }, "UA1A", "[QSO]\nCall=UA1A\n"},
        {"bad integer is repaired", "vovov.ini", "vovov.ini", "[S]\nPort=12x\n",
         [](TIni& ini) { return QString::number(ini.ReadInteger("S", "Port", 7)); }, "7", "[S]\nPort=7\n"},
        {"good integer is kept", "vovov.ini", "vovov.ini", "[S]\nPort=-12\n",
         [](TIni& ini) { return QString::number(ini.ReadInteger("S", "Port", 7)); }, "-12",
         "[S]\nPort=-12\n"},
        {"integer beyond 32 bits is repaired", "vovov.ini", "vovov.ini", "[S]\nPort=4294967296\n",
         [](TIni& ini) { return QString::number(ini.ReadInteger("S", "Port", 7)); }, "7", "[S]\nPort=7\n"},
        {"yes is true", "vovov.ini", "vovov.ini", "[S]\nB=yes\n",
         [](TIni& ini) { return Bool(ini.ReadBool("S", "B", false)); }, "true", "[S]\nB=yes\n"},
        {"ON in capitals is true", "vovov.ini", "vovov.ini", "[S]\nB=ON\n",
         [](TIni& ini) { return Bool(ini.ReadBool("S", "B", false)); }, "true", "[S]\nB=ON\n"},
        {"0 is false", "vovov.ini", "vovov.ini", "[S]\nB=0\n",
         [](TIni& ini) { return Bool(ini.ReadBool("S", "B", true)); }, "false", "[S]\nB=0\n"},
        {"Off is false", "vovov.ini", "vovov.ini", "[S]\nB=Off\n",
         [](TIni& ini) { return Bool(ini.ReadBool("S", "B", true)); }, "false", "[S]\nB=Off\n"},
        {"2 is replaced by the default", "vovov.ini", "vovov.ini", "[S]\nB=2\n",
         [](TIni& ini) { return Bool(ini.ReadBool("S", "B", true)); }, "true", "[S]\nB=True\n"},
        {"missing Boolean written as False", "vovov.ini", "vovov.ini", "[S]\n",
         [](TIni& ini) { return Bool(ini.ReadBool("S", "B", false)); }, "false", "[S]\nB=False\n"},
        {"sections and keys ignore case", "vovov.ini", "vovov.ini", "[qso]\ncall=W1AW\n",
         [](TIni& ini) { return ini.ReadString("QSO", "CALL", "x"); }, "W1AW", "[qso]\ncall=W1AW\n"},
        {"blanks and quotes around a value are dropped", "vovov.ini", "vovov.ini",
         "[S]\nName =  \" Ivan \" \n", [](TIni& ini) { return ini.ReadString("S", "Name", "x"); }, " Ivan ",
         "[S]\nName =  \" Ivan \" \n"},
        {"a write changes only its own line", "vovov.ini", "vovov.ini", kShared,
         [](TIni& ini) {
             // The key is found despite the different case and the padded header. The file's own
             // spelling "Call" stays, while the blanks on that line go: "Call = OLD   " becomes
             // "Call=UA3AAA".
             ini.WriteString("qso", "CALL", "UA3AAA");
             return QString();
         },
         "", QByteArray(kShared).replace("Call = OLD   ", "Call=UA3AAA")},
        {"a new key goes after the section's last key", "vovov.ini", "vovov.ini", kShared,
         [](TIni& ini) {
             // The last key of the section is Name, not the garbage line below it, so Band lands
             // between the two.
             ini.WriteInteger("QSO", "Band", 14);
             return QString();
         },
         "", QByteArray(kShared).replace("Name=Ivan\r\n", "Name=Ivan\r\nBand=14\r\n")},
        {"a new section ends an unterminated last line", "vovov.ini", "vovov.ini", kShared,
         [](TIni& ini) {
             // The shared text stops at "x=1" with no line ending. One must be added first, or the
             // header would be glued on as "x=1[New]".
             ini.WriteBool("New", "On", true);
             return QString();
         },
         "", kShared + "\r\n[New]\r\nOn=True\r\n"},
        {"a CP1251 file is read and kept in its code page", "vovov.ini", "vovov.ini",
         "[QSO]\nName=\xcf\xe5\xf2\xf0\n",
         [](TIni& ini) {
             // The bytes of Name are not valid UTF-8, which leaves CP1251 as the reading. Writing
             // first and reading afterwards shows that the new key went in as CP1251 too and that
             // the old value survived the rewrite.
             ini.WriteString("QSO", "QTH", QString::fromUtf8("Москва"));
             return ini.ReadString("QSO", "Name", "x");
         },
         QString::fromUtf8("Петр"), "[QSO]\nName=\xcf\xe5\xf2\xf0\nQTH=\xcc\xee\xf1\xea\xe2\xe0\n"},
        {"the program's own file by default", nullptr, "vornik.INI", QByteArray(),
         [](TIni& ini) { return ini.ReadString("Main", "Log", "1"); }, "1", "[Main]\nLog=1\n"},
        {"a name without extension gets .INI", "TabSettings", "TabSettings.INI", QByteArray(),
         [](TIni& ini) { return ini.ReadString("Tab", "Order", "1"); }, "1", "[Tab]\nOrder=1\n"},
    };
    for (const Case& c : cases) {
        // Many rows use the name vovov.ini, so each needs a folder of its own; otherwise a row
        // would start with the file its predecessor left.
        TestEnvironment env;
        const QString disk = env.Home() + c.diskName;
        if (!c.before.isNull())
            WriteAll(disk, c.before);
        TIni ini;
        if (c.filename)
            ini.SetFilename(c.filename);
        // The operation runs here and the file is read on the next line while the TIni still
        // lives, so a write held back until destruction would fail the row.
        EXPECT_EQ(c.op(ini), c.result) << c.what;
        EXPECT_EQ(ReadAll(disk), c.after) << c.what;
    }
}

TEST(TIni, ExtensionIsReplacedOrAdded) {
    // Only the last extension of the file name is replaced, so "a.b.ini" keeps its ".b". The dot
    // in the folder "cw.type" must not be taken for an extension, or "readme" would lose part of
    // its path.
    const struct {
        const char* name;
        const char* profile;
    } cases[] = {
        {"vovov.ini", "vovov.INI"},
        {"TabSettings", "TabSettings.INI"},
        {"a.b.ini", "a.b.INI"},
        {"/opt/cw.type/CWTYPE.INI", "/opt/cw.type/CWTYPE.INI"},
        {"/opt/cw.type/readme", "/opt/cw.type/readme.INI"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TIni::WithIniExtension(c.name), c.profile) << c.name;
}

TEST(TIni, NameGivenInAnyCaseFindsTheExistingFile) {
    TestEnvironment env;
    // The name on disk differs from the requested one only in case. On a case-sensitive file
    // system a literal look-up would miss it and the read would create a second file holding "x".
    WriteAll(env.Home() + "LogInput.ini", "[QSO]\nCall=DL1ABC\n");
    TIni ini;
    ini.SetFilename("loginput.ini");
    EXPECT_EQ(ini.ProfilePath(), env.Home() + "LogInput.ini");
    EXPECT_EQ(ini.ReadString("QSO", "Call", "x"), "DL1ABC");
}

TEST(TIni, SeesChangesOfOtherProgramsAtOnce) {
    TestEnvironment env;
    TIni ini;
    ini.SetFilename("vovov.ini");
    ini.WriteString("QSO", "Call", "A1");
    // This goes behind the back of the TIni that has just written A1. Getting B2 afterwards shows
    // that reads come from the file and not from remembered values.
    WriteAll(ini.ProfilePath(), "[QSO]\nCall=B2\n");
    EXPECT_EQ(ini.ReadString("QSO", "Call", "x"), "B2");
}

TEST(TIni, AWriteThatCannotCompleteKeepsTheFileAndSaysSo) {
    TestEnvironment env;
    TIni ini;
    const QByteArray stored = "[EditNewQso]\r\nLogName=Home\r\n";
    WriteAll(ini.ProfilePath(), stored);
    QStringList failures;
    QObject::connect(&ini, &TIni::WriteFailed, [&](const QString& message) { failures << message; });

    // A full disk: the new file cannot get a single byte (0), or is cut short (8).
    for (const rlim_t room : {rlim_t(0), rlim_t(8)}) {
        SCOPED_TRACE(room);
        // Starts as true, so the check passes only if WriteString really returned false.
        bool written = true;
        {
            // The inner block confines the limit to this one write; the checks below run after it
            // has ended.
            FileSizeLimit full(room);
            written = ini.WriteString("EditNewQso", "LogName", "Contest log");
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadAll(ini.ProfilePath()), stored);
        EXPECT_EQ(ini.ReadString("EditNewQso", "LogName", ""), "Home");
    }
    // One message for each of the two failed writes. It is an ASSERT because first() needs a list
    // that is not empty.
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures.first().contains(ini.ProfilePath())) << failures.first().toStdString();
    EXPECT_TRUE(failures.first().contains("keeps its earlier settings"));
    EXPECT_EQ(QDir(env.Home()).entryList(QDir::Files), QStringList{"vornik.INI"}) << "no stray copy";

    // The same write succeeds once there is room, so the earlier failures leave nothing behind
    // that blocks the object.
    EXPECT_TRUE(ini.WriteString("EditNewQso", "LogName", "Contest log"));
    EXPECT_EQ(ini.ReadString("EditNewQso", "LogName", ""), "Contest log");
}

TEST(TIni, ANewFileIsTheUsersAloneAnExistingOneKeepsItsMode) {
    TestEnvironment env;
    // With this mask an ordinary new file would get 0666 less 022, that is 0644. Finding 0600
    // therefore shows that TIni narrows the mode itself. The mask belongs to the whole process and
    // is put back at the end.
    const mode_t previous = ::umask(022);
    TIni ini;
    ini.WriteString("QSO", "Call", "UA3ABC");
    EXPECT_EQ(ModeOf(ini.ProfilePath()), mode_t(0600));

    TIni shared;
    shared.SetFilename("loginput.ini");
    WriteAll(shared.ProfilePath(), "[QSO]\r\nCall=OLD\r\n");
    // Set explicitly so that it differs from the 0600 of a new file: a write that swaps in a fresh
    // file must carry the old mode over.
    ASSERT_EQ(::chmod(QFile::encodeName(shared.ProfilePath()).constData(), 0644), 0);
    shared.WriteString("QSO", "Call", "UA3ABC");
    EXPECT_EQ(ModeOf(shared.ProfilePath()), mode_t(0644)); // other programs read it
    ::umask(previous);
}
