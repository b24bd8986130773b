#include "app/MainWindowShutdown.h"

#include "app/NewQsoPanel.h"
#include "app/SubsystemHooks.h"
#include "app/TfmEditNewQso.h"
#include "app/TfmProgress.h"
#include "data/TAdm.h"
#include "data/sql/DatabaseError.h"
#include "logbook/formats/adif/LogAdifExport.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "widgets/ColorRef.h"

#include <QDialog>

namespace {

using Step = SubsystemHooks::Step;

const QString kWindow = QStringLiteral("TfmEditNewQso");

} // namespace

MainWindowShutdown::MainWindowShutdown(TfmEditNewQso& window) : window_(window) {
    Build();
}

void MainWindowShutdown::Build() {
    // Captured as pointers: the steps outlive this function, the window outlives the steps.
    TfmEditNewQso* w = &window_;
    SubsystemHooks* hooks = &window_.Hooks();
    FormStorage* store = &window_.FormStorage1();
    const auto hook = [hooks](Step step) { return [hooks, step] { hooks->Run(step); }; };

    steps_.Unguarded("stop clock", [w] { w->Timer1.stop(); });
    steps_.Unguarded("backup choice", [w] {
        if (!w->FRunBackupOnClose)
            w->FRunBackupOnClose = w->VORNIKBackup31.isChecked();
    });
    steps_.Unguarded("outside-program link", hook(Step::OutsideProgramLink));
    steps_.Unguarded("window colour", [w, store] {
        store->SaveValue(kWindow, QStringLiteral("WindowColor"),
                         ColorRefFromColor(w->DBGrid1->palette().color(QPalette::Base)));
    });
    steps_.Guarded("cluster connections", hook(Step::ClusterConnections));
    steps_.Guarded("language", [store] {
        if (TAdm* adm = Adm())
            store->SaveValue(kWindow, QStringLiteral("Uselanguage"), adm->Language);
    });
    steps_.Guarded("outside servers", hook(Step::OutsideServers));
    // No LAN client window exists here.
    steps_.Guarded("LAN client",
                   [store] { store->SaveValue(kWindow, QStringLiteral("ifshowSocketClient"), false); });
    steps_.Guarded("child windows", [w, hooks] {
        hooks->Run(Step::ChildWindows);
        for (QDialog* dialog : w->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly))
            if (dialog->isVisible() && dialog != fmProgress())
                dialog->close();
    });
    steps_.Guarded("close log", [w] { w->LogModel().Close(); });
    steps_.Guarded("settings files", [w] {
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
    steps_.Guarded("award label colour", [w, store] {
        store->SaveValue(kWindow, QStringLiteral("DiplomFonColor"), ColorRefFromColor(w->AwardLabelColor));
    });
    steps_.Unguarded("hot keys", hook(Step::HotKeys));
    steps_.Unguarded("grid layouts", [w] { w->StoreGridLayouts(true); });
    steps_.Guarded("ADIF at exit", [w, store] {
        store->SaveValue(kWindow, QStringLiteral("AutosavetoADIF"), w->AutosavelogtoADIF1.isChecked());
        TAdm* adm = Adm();
        if (!adm || adm->DeveloperMode)
            return;
        if (store->ReadValue(kWindow, QStringLiteral("AutosavetoADIF"), false).toBool())
            ExportLogAtExit(*w);
    });
}

void MainWindowShutdown::ExportLogAtExit(TfmEditNewQso& window) {
    TAdm* adm = Adm();
    if (!adm || !window.CurrentLog().HasTable())
        return;
    const LogConfig& log = *window.CurrentLog().Current();
    const QString path =
        adm->ProgramDir + LogAdifExport::AutoFileName(window.Now().toLocalTime(), log.LogName.trimmed());
    QString error;
    bool ok = true;
    const auto routine = [&] {
        ok = LogAdifExport::ExportLog(adm->LogWorkQuery(), log.LogFileName, path, adm->Progress(), &error);
    };
    if (TfmProgress* progress = fmProgress())
        progress->RunTask(QStringLiteral("Save in ADIF"), routine);
    else
        routine();
    if (!ok)
        throw DatabaseError(error);
}
