#pragma once

// The program as main() puts it together (ProgramWiring, the main window and
// the progress window) with the real deferred start-up, on a fresh data
// folder whose first start creates the log "Home" of UA3AAA. What reaches the
// user goes through the window's dialogs, answered from dialogs_.
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"
#include "app/MainWindowArranger.h"
#include "app/MainWindowServices.h"
#include "app/ProgramWiring.h"
#include "app/TfmEditNewQso.h"
#include "app/TfmProgress.h"
#include "core/QsoRecord.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "data/log/UserLists.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/grid/LogGridModel.h"
#include "platform/DataFolder.h"
#include "station/StationModule.h"
#include "station/rig/HamlibModelList.h"
#include "station/rig/RigSettings.h"
#include "station/rig/RigX.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"
#include "widgets/ShownWindowFitter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        // What the user's start would find in the data folder; tests add their files after this.
        ASSERT_TRUE(DataFolder::EnsureSeeded(nullptr, &missing_));
        // Lists left by an earlier test of this program.
        TheUserLists() = UserLists();
        dialogs_.modal = CreateLog("Home", "UA3AAA", "KO85");
        // Programs of test shards running side by side never share a port.
        FormStorage().SaveValue(QStringLiteral("TfmEditNewQso"), QStringLiteral("UdpCommandPort"), 0);
    }

    void TearDown() override { StopProgram(); }

    // Rig 1 of the next start is Hamlib's network rig on the given rigctld address.
    static void StoreRigctldAsRig1(const QString& address) {
        FormStorage storage;
        RigSettings rig;
        rig.Model = NetRigctlModel();
        rig.Port = address;
        rig.Save(storage, 1);
    }

    // Starts the program with rig 1 on the given rigctld and waits until the rig answers.
    void StartProgramWithRigOnline(const QString& rigctldAddress) {
        StoreRigctldAsRig1(rigctldAddress);
        StartProgram();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Rig1().Status() == int(RigStatus::Online); }, 10000));
    }
    RigX& Rig1() { return program_->Station()->OmniRig().Rig1; }

    // As main() does it, then the deferred start-up as the start timer runs it.
    void StartProgram(const QStringList& arguments = {QStringLiteral("vornik")}) {
        ASSERT_TRUE(DataFolder::EnsureSeeded(nullptr, &missing_));
        // The skin an earlier test's program chose stays with the application, not with its settings.
        qApp->setStyleSheet(QString());
        adm_ = std::make_unique<TAdm>(arguments);
        SetAdm(adm_.get());
        FormTranslator::TranslateEveryWindow();
        // Every window on the screen's free area, as the main window's.
        ShownWindowFitter::FitEveryWindow([screen = screen_](const QWidget&) { return screen; });
        program_ = std::make_unique<ProgramWiring>(*adm_);
        program_->SetSeedingGaps(missing_);
        MainWindowServices services;
        services.Dialogs = &dialogs_;
        services.Steps = &program_->Steps();
        services.Logbook = &program_->Logbook();
        services.KeyboardLayout = [] { return QStringLiteral("us"); };
        // A test never starts a program after the window closes: a restart would start the test again.
        services.RunAfterExit = [this](const QString& program, const QStringList&) {
            startedAfterExit_ << program;
            return true;
        };
        window_ = std::make_unique<TfmEditNewQso>(services);
        // The screen the test chose, whatever screen the test runs on.
        window_->Arranger().AvailableArea = [screen = screen_] { return screen; };
        progress_ = std::make_unique<TfmProgress>(window_.get());
        SetFmProgress(progress_.get());
        program_->Connect(*window_, *progress_);
        window_->show();
        window_->StartTimerTimer();
    }

    // As the program ends: the shut-down steps, then the windows and the data module.
    void StopProgram() {
        if (program_)
            program_->AboutToShutdown();
        progress_.reset();
        window_.reset();
        program_.reset();
        SetAdm(nullptr);
        adm_.reset();
    }

    // The item of the main menus with this object name, when the user can reach it: the item
    // and its menu both visible.
    QAction* MenuItem(const char* name) const {
        for (const QMenu* menu : window_->menuBar()->findChildren<QMenu*>()) {
            for (QAction* entry : menu->actions()) {
                if (entry->objectName() == QLatin1String(name) && entry->isVisible() &&
                    menu->menuAction()->isVisible())
                    return entry;
            }
        }
        return nullptr;
    }

    // Layout passes post further passes; on a busy machine they can take a
    // while, so wait until the window and its panels keep their sizes.
    void Settle() const {
        const auto snapshot = [this] {
            QList<QSize> sizes{window_->size()};
            for (QWidget* widget : window_->findChildren<QWidget*>())
                sizes << widget->size();
            return sizes;
        };
        QList<QSize> last;
        for (int steady = 0, round = 0; steady < 3 && round < 100; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QTest::qWait(20);
            const QList<QSize> now = snapshot();
            steady = now == last ? steady + 1 : 0;
            last = now;
        }
    }

    // As the operator drags a splitter's handle: pressed, moved and let go on it.
    static void DragHandle(QWidget& handle, int dy) {
        const QPoint from = handle.rect().center();
        const QPoint to = from + QPoint(0, dy);
        QMouseEvent press(QEvent::MouseButtonPress, from, handle.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&handle, &press);
        QMouseEvent move(QEvent::MouseMove, to, handle.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&handle, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, handle.mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&handle, &release);
    }

    // A file of the data folder, as the user or an earlier run left it.
    // Written through the current log's writer and shown in the grid, as a save from the entry is.
    qint64 SaveShown(QsoRecord& qso) {
        const qint64 key = adm_->CurrentLogWriter().Insert(qso);
        window_->LogModel().RowSaved(key);
        return key;
    }

    // The named columns of the current log's newest row, as the database holds them.
    QVariantMap LastRow(const QString& columns) const {
        QSqlQuery q = adm_->LogWorkQuery().Query(
            QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY UnUsedIndex DESC LIMIT 1")
                .arg(columns, adm_->CurrentLog.LogFileName));
        QVariantMap row;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                row.insert(q.record().fieldName(i), q.value(i));
        return row;
    }

    void WriteDataFile(const QString& name, const QByteArray& content) {
        const QString path = env_.Home() + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    TestEnvironment env_;
    QStringList missing_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TAdm> adm_;
    std::unique_ptr<ProgramWiring> program_;
    std::unique_ptr<TfmEditNewQso> window_;
    std::unique_ptr<TfmProgress> progress_;
    // The programs the window would have started once it closed.
    QStringList startedAfterExit_;
    // The free area of the screen the program starts on: room for every window unless a test chooses.
    QRect screen_{0, 0, 1920, 1200};
};
