#include "app/MainWindowShutdown.h"

#include "app/LogExportCommands.h"
#include "app/NewQsoPanel.h"
#include "app/TfmEditNewQso.h"
#include "app/TfmProgress.h"
#include "core/StepPlaces.h"
#include "core/StepRegistry.h"
#include "data/TAdm.h"
#include "data/sql/DatabaseError.h"
#include "logbook/formats/adif/LogAdifExport.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "widgets/ColorRef.h"
#include "widgets/OperatorDialogs.h"

#include <QDialog>
#include <QDir>

namespace {

const QString kWindow = QStringLiteral("TfmEditNewQso");

} // namespace

MainWindowShutdown::MainWindowShutdown(TfmEditNewQso& window) : window_(window) {
    Build();
}

void MainWindowShutdown::Build() {
    // The modules' steps, with the window's own added at their places.
    StepRegistry steps = window_.ModuleSteps();
    // Captured as pointers: the steps outlive this function, the window outlives the steps.
    TfmEditNewQso* w = &window_;
    FormStorage* store = &window_.FormStorage1();

    steps.Add(ShutdownPlace::StopClock, [w] { w->Timer1.stop(); });
    steps.Add(ShutdownPlace::BackupChoice, [w] {
        if (!w->FRunBackupOnClose)
            w->FRunBackupOnClose = w->VORNIKBackup31.isChecked();
    });
    steps.Add(ShutdownPlace::WindowColor, [w, store] {
        store->SaveValue(kWindow, QStringLiteral("WindowColor"),
                         ColorRefFromColor(w->DBGrid1->palette().color(QPalette::Base)));
    });
    steps.Add(ShutdownPlace::Language, [store] {
        if (TAdm* adm = Adm())
            store->SaveValue(kWindow, QStringLiteral("Uselanguage"), adm->Language);
    });
    // No LAN client window exists here.
    steps.Add(ShutdownPlace::LanClient,
              [store] { store->SaveValue(kWindow, QStringLiteral("ifshowSocketClient"), false); });
    // After the modules closed their windows at this place.
    steps.Add(ShutdownPlace::ChildWindows, [w] {
        for (QDialog* dialog : w->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly))
            if (dialog->isVisible() && dialog != fmProgress())
                dialog->close();
    });
    steps.Add(ShutdownPlace::CloseLog, [w] { w->LogModel().Close(); });
    steps.Add(ShutdownPlace::SettingsFiles, [w] {
        w->MainIni().WriteString(QStringLiteral("EditNewQso"), QStringLiteral("LogName"), w->LogNameValue());
        const NewQsoPanel& panel = *w->NewQSOPanel;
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
    steps.Add(ShutdownPlace::GridLayouts, [w] { w->StoreGridLayouts(true); });
    steps.Add(ShutdownPlace::AdifAtExit, [w, store] {
        store->SaveValue(kWindow, QStringLiteral("AutosavetoADIF"), w->AutosavelogtoADIF1.isChecked());
        TAdm* adm = Adm();
        if (!adm || adm->DeveloperMode)
            return;
        if (store->ReadValue(kWindow, QStringLiteral("AutosavetoADIF"), false).toBool())
            ExportLogAtExit(*w);
    });
    steps_.AddFlow(steps, StepFlow::Shutdown);
}

void MainWindowShutdown::ExportLogAtExit(TfmEditNewQso& window) {
    TAdm* adm = Adm();
    if (!adm || !window.CurrentLog().HasTable())
        return;
    const LogConfig& log = *window.CurrentLog().Current();
    // The folder of the last ADIF file saved, else the data folder; no question at exit.
    const QString folder = window.Exports().LastAdifFolder();
    const QString path =
        QDir(folder.isEmpty() ? adm->ProgramDir : folder)
            .filePath(LogAdifExport::AutoFileName(window.Now().toLocalTime(), log.LogName.trimmed()));
    const AdifExportRequest request = window.Exports().RequestFor(log);
    QString error;
    bool ok = true;
    const auto routine = [&] {
        // Esc does not stop the copy the operator counts on at exit.
        ok = LogAdifExport::Export(adm->LogWorkQuery(), request, path, adm->Progress(), nullptr, &error) ==
             LogAdifExport::Outcome::Written;
    };
    // The window leaves the screen at once; the save's progress stays until it is done.
    window.hide();
    if (TfmProgress* progress = fmProgress())
        progress->RunTask(QStringLiteral("Save in ADIF"), routine);
    else
        routine();
    if (!ok) {
        // The operator counts on this copy; an earlier one is left as it was.
        window.Dialogs().ShowError(QStringLiteral("The log was not saved in ADIF. ") + error);
        throw DatabaseError(error);
    }
}
