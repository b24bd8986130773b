#include "platform/DbfTable.h"

#include "DbfFileWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The code page a table declares in a .cpg file beside it, as the codec its texts are read with.
TEST(DbfTableTest, TheCodePageOfACpgFileReadsTheTexts) {
    struct Case {
        const char* Cpg;
        const char* Writer;
        QByteArray Declared;
    };
    const QString text = QString::fromUtf8("Только direct");
    for (const Case& c : {Case{"1251", "windows-1251", "windows-1251"}, Case{"866", "IBM866", "IBM866"},
                          Case{"UTF-8", "UTF-8", "UTF-8"}}) {
        SCOPED_TRACE(c.Cpg);
        QTemporaryDir folder;
        const QString path = folder.filePath("managers.dbf");
        ASSERT_TRUE(WriteDbfFile(path, {{"NOTE", 40}}, {{text}}, c.Writer));
        QFile cpg(folder.filePath("managers.cpg"));
        ASSERT_TRUE(cpg.open(QIODevice::WriteOnly));
        cpg.write(c.Cpg);
        cpg.close();
        DbfTable table;
        ASSERT_TRUE(table.Open(path, "IBM437"));
        EXPECT_EQ(table.DeclaredCodePage(), c.Declared);
        ASSERT_TRUE(table.Open(path, table.DeclaredCodePage()));
        EXPECT_EQ(table.Text(0, 0), text);
    }
}

} // namespace
