/*
 * Starts the program once over a private copy of the kept log and hands the same instance to every
 * caller of Get. The constructor works in a fixed order: copy and environment, seeded settings,
 * data module, wiring, window, and last a wait until the log model shows all contacts. A failure
 * on the way is kept in error_ instead of thrown, so each later Get reports it again without a new
 * start.
 */
#include "BenchProgram.h"

#include "BenchMain.h"
#include "KeptLogFolder.h"
#include "LogGenerator.h"
#include "app/ProgramWiring.h"
#include "app/TfmEditNewQso.h"
#include "app/TfmProgress.h"
#include "data/TAdm.h"
#include "data/settings/TIni.h"
#include "logbook/grid/LogGridModel.h"
#include "platform/DataFolder.h"
#include "widgets/FormStorage.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

std::unique_ptr<BenchProgram>& Instance() {
    static std::unique_ptr<BenchProgram> instance;
    return instance;
}

int BenchQsos() {
    // A value that is set but is not a number counts as 0 contacts.
    return qEnvironmentVariableIsSet("VORNIK_BENCH_QSOS") ? qEnvironmentVariableIntValue("VORNIK_BENCH_QSOS")
                                                          : LogGenerator::DefaultCount;
}

} // namespace

BenchProgram* BenchProgram::Get(const std::function<void(const QString&)>& fail) {
    if (!Instance()) {
        Instance() = std::make_unique<BenchProgram>();
        // The instance is a static, so without this cleanup it would outlive the application
        // object its windows need.
        AtBenchmarksEnd([] { Instance().reset(); });
    }
    if (!Instance()->error_.isEmpty()) {
        fail(Instance()->error_);
        return nullptr;
    }
    return Instance().get();
}

bool BenchProgram::WaitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0.
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

BenchProgram::BenchProgram() {
    const int qsos = BenchQsos();
    const KeptLogFolder kept(QStringLiteral("startup"), qsos);
    QString error = kept.Error();
    // On this return the pointers are still null, which is why the destructor tests program_.
    if (!kept.Ready() || !kept.UseCopyIn(root_.path(), &error)) {
        error_ = error;
        return;
    }
    qputenv("VORNIK_SECRET_STORE", "file");
    DataFolder::EnsureSeeded();
    {
        // Port 0 lets the system pick a free port. The values are saved before the window is
        // built.
        FormStorage storage;
        for (const char* port : {"UdpCommandPort", "WsjtxUdpPort", "FldigiLogPort"})
            storage.SaveValue(QStringLiteral("TfmEditNewQso"), QString::fromLatin1(port), 0);
    }
    adm_ = std::make_unique<TAdm>(QStringList{QStringLiteral("vornik")});
    SetAdm(adm_.get());
    TIni().WriteString("EditNewQso", "LogName", KeptLogFolder::LogName());
    program_ = std::make_unique<ProgramWiring>(*adm_);
    MainWindowServices services;
    services.Dialogs = &dialogs_;
    services.Steps = &program_->Steps();
    services.Logbook = &program_->Logbook();
    window_ = std::make_unique<TfmEditNewQso>(services);
    progress_ = std::make_unique<TfmProgress>(window_.get());
    SetFmProgress(progress_.get());
    program_->Connect(*window_, *progress_);
    window_->resize(1200, 780);
    window_->show();
    window_->StartTimerTimer();
    if (!WaitFor([this, qsos] { return window_->LogModel().rowCount() == qsos; }, 120000))
        error_ = QStringLiteral("the log of %1 contacts did not open").arg(qsos);
}

BenchProgram::~BenchProgram() {
    if (program_)
        program_->AboutToShutdown();
    // Taken down in reverse of construction: the progress form was built on the window, and the
    // window on services from the wiring. The data module goes after this body, as a member, and
    // still before root_ removes its folder.
    progress_.reset();
    window_.reset();
    program_.reset();
    SetFmProgress(nullptr);
    SetAdm(nullptr);
}
