// libFuzzer entry for the ADIF reader: every input is read to its end as an
// import would read it. Sanitizers catch what the reader gets wrong; the
// checks below catch records that should never have been handed on.

#include "core/adif/AdifReader.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    AdifReader reader;
    QObject::connect(&reader, &AdifReader::ProblemFound, [size](const AdifProblem& problem) {
        if (problem.offset < 0 || problem.offset > qint64(size))
            std::abort();
    });
    reader.Start(buffer);
    AdifRecord record;
    qint64 last = 0;
    qsizetype records = 0;
    while (reader.Next(record)) {
        // Each record needs its own <EOR> of at least five bytes.
        if (record.fields.isEmpty() || record.number <= last || ++records * 5 > qsizetype(size))
            std::abort();
        last = record.number;
        for (const AdifField& field : record.fields)
            if (field.name.isEmpty() || field.value.size() > AdifReader::FieldCap)
                std::abort();
    }
    return 0;
}
