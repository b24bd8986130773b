#include "app/OutsideClipboardCommands.h"

#include "app/NewQsoPanel.h"
#include "app/TfmEditNewQso.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "data/TAdm.h"
#include "station/outside/OutsideEntry.h"
#include "station/outside/RosClipboardRecord.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

OutsideClipboardCommands::OutsideClipboardCommands(TAdm& adm, TfmEditNewQso& window, OutsideEntry& entry,
                                                   QAction& rosChosen, QAction& connected, QObject* parent)
    : QObject(parent), adm_(adm), window_(window), entry_(entry), rosChosen_(rosChosen), connected_(connected) {
    setObjectName(QStringLiteral("OutsideClipboardCommands"));
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &OutsideClipboardCommands::WMDrawClipboard);
}

void OutsideClipboardCommands::WMDrawClipboard() {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    if (adm_.DeveloperMode)
        if (auto* telnet = window_.findChild<TelnetPanel2*>())
            telnet->AddTalkLine(text);
    if (!connected_.isChecked() || !rosChosen_.isChecked() || !window_.NewQSOPanel)
        return;
    const std::optional<RosClipboardRecord> record = ReadRosClipboardRecord(text);
    if (!record)
        return;
    if (!record->Call.isEmpty())
        entry_.AnalyseWith(record->Call, record->Values);
    else // the values wait for the next analysis
        window_.NewQSOPanel->Analysis().FPendingValues = record->Values;
}
