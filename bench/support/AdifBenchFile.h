#pragma once

#include "platform/TextCodec.h"

#include <QString>

// A large ADIF file of the shared generator's log, written by this program's
// ADIF writer: what the reader and import benchmarks read.
class AdifBenchFile {
public:
    // Writes count contacts (made a chunk at a time, so memory stays small);
    // false when the file cannot be written.
    static bool Write(const QString& path, int count, TextCodec::Form encoding = TextCodec::Form::Utf8);
};
