/*
 * Writes a generated log to an ADIF file: header, records in chunks, then the end, stopping with
 * false at the first failure.
 */
#include "AdifBenchFile.h"

#include "LogGenerator.h"
#include "logbook/formats/adif/AdifWriter.h"

#include <QFile>

namespace {

constexpr int kChunk = 50'000;

} // namespace

bool AdifBenchFile::Write(const QString& path, int count, TextCodec::Form encoding) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    AdifWriter writer(file, encoding);
    if (!writer.Start({QStringLiteral("Vornik log bench")},
                      {{QStringLiteral("ADIF_VER"), QStringLiteral("3.1.4")}}))
        return false;
    // Chunks keep at most kChunk records in memory: a count of 120,000 is written as 50,000,
    // 50,000 and 20,000.
    for (int done = 0, chunk = 0; done < count; done += kChunk, ++chunk) {
        for (const QsoRecord& qso : LogGenerator::Records(std::min(kChunk, count - done), 1 + chunk))
            if (!writer.Record(qso))
                return false;
    }
    return writer.End();
}
