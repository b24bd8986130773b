#pragma once

#include "SilentDialogs.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class ProgramWiring;
class TAdm;
class TfmEditNewQso;
class TfmProgress;

// The whole program as main() puts it together, over a copy of the kept log
// of the start-up benchmark (VORNIK_BENCH_QSOS contacts, a million by
// default), started once and kept until the benchmarks end. Its outside
// ports listen on free ports of 127.0.0.1.
class BenchProgram {
public:
    // The program, or null with the reason as the benchmark's error.
    static BenchProgram* Get(const std::function<void(const QString&)>& fail);
    BenchProgram();
    ~BenchProgram();

    TfmEditNewQso& Window() { return *window_; }
    TAdm& Adm() { return *adm_; }
    // Handles events until done() holds; false after timeoutMs.
    static bool WaitFor(const std::function<bool()>& done, int timeoutMs = 30000);

private:
    QTemporaryDir root_;
    QString error_;
    SilentDialogs dialogs_;
    std::unique_ptr<TAdm> adm_;
    std::unique_ptr<ProgramWiring> program_;
    std::unique_ptr<TfmEditNewQso> window_;
    std::unique_ptr<TfmProgress> progress_;
};
