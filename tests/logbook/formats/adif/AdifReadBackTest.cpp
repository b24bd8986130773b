// What this program's ADIF writer declares, its reader takes as written:
// lengths in bytes of the file's encoding, every letter back. A code-page
// file holds what the code page lacks as UTF-8; the reader reads those values
// as UTF-8 and lists each as read against the file's form, nothing else.
#include "core/QsoRecord.h"
#include "core/adif/AdifReader.h"
#include "logbook/formats/adif/AdifWriter.h"

#include <QBuffer>
#include <gtest/gtest.h>

TEST(AdifReadBack, WrittenFilesReadWithoutProblems) {
    QList<QsoRecord> contacts;
    const char* const names[][3] = {{"UA3AAA", "Пётр", "Москва"},
                                    {"UR5ABC", "Юрій", "Київ, Ґанська вул."},
                                    {"EI2XYZ", "Seán O'Brien", "Dún Laoghaire"},
                                    {"DL1AB", "Hans <DL>", "Köln"}};
    for (const auto& [call, name, qth] : names) {
        QsoRecord qso;
        qso.CallSign = QString::fromUtf8(call);
        qso.QSODate = QDate(2024, 5, 12);
        qso.QSOTime = "18:30";
        qso.QSOBand = "14.074";
        qso.QSOMode = "FT8";
        qso.OMName = QString::fromUtf8(name);
        qso.OMQTH = QString::fromUtf8(qth);
        contacts << qso;
    }
    for (const TextCodec::Form form : {TextCodec::Form::Utf8, TextCodec::Form::CodePage}) {
        SCOPED_TRACE(int(form));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        AdifWriter writer(buffer, form);
        ASSERT_TRUE(writer.Start({"read-back test"}, {{"ADIF_VER", "3.1.4"}}));
        for (const QsoRecord& qso : contacts)
            ASSERT_TRUE(writer.Record(qso));
        ASSERT_TRUE(writer.End());
        buffer.close();
        buffer.open(QIODevice::ReadOnly);

        AdifReader reader;
        QStringList problems;
        QObject::connect(&reader, &AdifReader::ProblemFound,
                         [&problems](const AdifProblem& problem) { problems << problem.Text(); });
        reader.Start(buffer);
        EXPECT_EQ(reader.Header().Value(u"ADIF_VER"), "3.1.4");
        AdifRecord record;
        qsizetype count = 0;
        while (reader.Next(record)) {
            ASSERT_LT(count, contacts.size());
            const QsoRecord& qso = contacts.at(count++);
            EXPECT_EQ(record.Value(u"CALL"), qso.CallSign);
            EXPECT_EQ(record.Value(u"NAME"), qso.OMName);
            EXPECT_EQ(record.Value(u"QTH"), qso.OMQTH);
            EXPECT_EQ(record.Value(u"MODE"), "FT8");
        }
        EXPECT_EQ(count, contacts.size());
        // Only the values with letters the code page lacks (á, ö) are written as UTF-8.
        const QString guessed =
            QStringLiteral("Field %1 is valid UTF-8 in a file of the Windows code page; read as UTF-8");
        QStringList expected;
        if (form == TextCodec::Form::CodePage)
            expected = {guessed.arg("NAME"), guessed.arg("QTH"), guessed.arg("QTH")};
        QStringList texts;
        for (const QString& problem : problems)
            texts << problem.mid(problem.indexOf(QLatin1String("Field ")));
        EXPECT_EQ(texts, expected) << problems.join('\n').toStdString();
        EXPECT_EQ(reader.Encoding(), form);
    }
}
