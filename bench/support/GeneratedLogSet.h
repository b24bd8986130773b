#pragma once

#include "data/TAdm.h"
#include "data/log/LogConfig.h"
#include "reference/ReferenceStartup.h"

#include <QString>
#include <QStringList>

// A data folder under root with a log set "Bench" of four generated logs
// holding qsos contacts in all, opened by the data module with the reference
// tables loaded. The logs are generated on the first run and kept.
class GeneratedLogSet {
public:
    GeneratedLogSet(const QString& root, int qsos);
    ~GeneratedLogSet();
    GeneratedLogSet(const GeneratedLogSet&) = delete;
    GeneratedLogSet& operator=(const GeneratedLogSet&) = delete;

    // VORNIK_BENCH_QSOS sets another size for a quick look.
    static int QsoCount();
    static const QStringList& Tables();

    TAdm adm{{"vornik"}};
    ReferenceStartup references{adm};
    bool ready = false;
    LogConfig log; // the first log of the set
};
