#pragma once

#include "GeneratedLogSet.h"
#include "lookup/LogSetWorkedIndex.h"

#include <benchmark/benchmark.h>

#include <QStringList>

// The kept million-contact log set with its worked index built and answering
// for the set, and a sample of calls to ask about: every nth call of the log
// and as many made-up calls that are not in it.
class SampledCallLogSet : public GeneratedLogSet {
public:
    struct Sample {
        int everyNthRow;
        int loggedCalls;
        quint32 seed;
    };

    explicit SampledCallLogSet(const Sample& sample);
    ~SampledCallLogSet();

    // One set per benchmark program, built at the first call and dropped at
    // the end of the run; null (and the benchmark marked) when it could not be opened.
    static SampledCallLogSet* Kept(benchmark::State& state, const Sample& sample);

    LogSetWorkedIndex index{adm, [] { return 0; }};
    QStringList Calls;
};
