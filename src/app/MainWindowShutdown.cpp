#include "app/MainWindowShutdown.h"

#include "app/LogExportCommands.h"
#include "app/NewQsoPanel.h"
#include "app/TfmProgress.h"
#include "core/StepPlaces.h"
#include "core/StepRegistry.h"
#include "data/TAdm.h"
#include "data/settings/TIni.h"
#include "data/sql/DatabaseError.h"
#include "logbook/CurrentLogSession.h"
#include "logbook/formats/adif/LogAdifExport.h"
#include "logbook/grid/LogGridModel.h"
#include "widgets/ColorRef.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <QWidget>

namespace {

const QString kWindow = QStringLiteral("TfmEditNewQso");

} // namespace

MainWindowShutdown::MainWindowShutdown(Window window) : window_(std::move(window)) {
    Build();
}

void MainWindowShutdown::Build() {
    // The modules' steps, with the window's own added at their places.
    StepRegistry steps = window_.ModuleSteps;
    // The steps outlive this function; this object and the window outlive the steps.
    const Window* w = &window_;
    FormStorage* store = &window_.Storage;

    steps.Add(ShutdownPlace::StopClock, [w] { w->Clock.stop(); });
    steps.Add(ShutdownPlace::BackupChoice, [w] {
        if (!w->RunBackupOnClose)
            w->RunBackupOnClose = w->BackupOnClose.isChecked();
    });
    steps.Add(ShutdownPlace::WindowColor, [w, store] {
        store->SaveValue(kWindow, QStringLiteral("WindowColor"),
                         ColorRefFromColor(w->LogGrid.palette().color(QPalette::Base)));
    });
    steps.Add(ShutdownPlace::Language, [store] {
        if (TAdm* adm = Adm())
            store->SaveValue(kWindow, QStringLiteral("Uselanguage"), adm->Language);
    });
    // After the modules closed their windows at this place.
    steps.Add(ShutdownPlace::ChildWindows, [w] {
        for (QDialog* dialog : w->Widget.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly))
            if (dialog->isVisible() && dialog != fmProgress())
                dialog->close();
    });
    steps.Add(ShutdownPlace::CloseLog, [w] { w->Log.Close(); });
    steps.Add(ShutdownPlace::SettingsFiles, [w] {
        w->MainIni.WriteString(QStringLiteral("EditNewQso"), QStringLiteral("LogName"), w->LogName());
        const NewQsoPanel& panel = w->Panel;
        const ExchangeFiles& files = panel.Exchange();
        files.WriteVovov(QStringLiteral("Call"), panel.Calling.text());
        files.WriteVovov(QStringLiteral("RprtSent"), panel.Reportsent.currentText());
        files.WriteVovov(QStringLiteral("RprtRcvd"), panel.Reportrcvd.currentText());
        files.WriteVovov(QStringLiteral("Name"), panel.Name.text());
        files.WriteVovov(QStringLiteral("QTH"), panel.QTH.text());
        files.WriteVovov(QStringLiteral("Band"), panel.Band.currentText());
        // A blank mode keeps the one outside programs last saw.
        if (!panel.Mode.currentText().trimmed().isEmpty())
            files.WriteVovov(QStringLiteral("Mode"), panel.Mode.currentText());
    });
    steps.Add(ShutdownPlace::AwardLabelColor, [w, store] {
        store->SaveValue(kWindow, QStringLiteral("DiplomFonColor"), ColorRefFromColor(w->AwardLabelColor));
    });
    steps.Add(ShutdownPlace::GridLayouts, [w] { w->StoreGridLayouts(); });
    steps.Add(ShutdownPlace::AdifAtExit, [this, w, store] {
        store->SaveValue(kWindow, QStringLiteral("AutosavetoADIF"), w->AdifAtExit.isChecked());
        TAdm* adm = Adm();
        if (!adm || adm->DeveloperMode)
            return;
        if (store->ReadValue(kWindow, QStringLiteral("AutosavetoADIF"), false).toBool())
            ExportLogAtExit();
    });
    steps_.AddFlow(steps, StepFlow::Shutdown);
}

void MainWindowShutdown::ExportLogAtExit() const {
    TAdm* adm = Adm();
    if (!adm || !window_.Session.HasTable())
        return;
    const LogConfig& log = *window_.Session.Current();
    // The folder of the last ADIF file saved, else the data folder; no question at exit.
    const QString folder = window_.Exports.LastAdifFolder();
    const QString path =
        QDir(folder.isEmpty() ? adm->ProgramDir : folder)
            .filePath(LogAdifExport::AutoFileName(window_.Now().toLocalTime(), log.LogName.trimmed()));
    const AdifExportRequest request = window_.Exports.RequestFor(log);
    QString error;
    bool ok = true;
    const auto routine = [&] {
        // Esc does not stop the copy the operator counts on at exit.
        ok = LogAdifExport::Export(adm->LogWorkQuery(), request, path, adm->Progress(), nullptr, &error) ==
             LogAdifExport::Outcome::Written;
    };
    // The window leaves the screen at once; the save's progress stays until it is done.
    window_.Widget.hide();
    if (TfmProgress* progress = fmProgress())
        progress->RunTask(QStringLiteral("Save in ADIF"), routine);
    else
        routine();
    if (!ok) {
        // The operator counts on this copy; an earlier one is left as it was.
        window_.Dialogs.ShowError(QStringLiteral("The log was not saved in ADIF. ") + error);
        throw DatabaseError(error);
    }
}
