/*
 * Reacts to each change of the application's clipboard and hands a ROS record in it to the entry
 * or to the call analysis.
 */
#include "app/OutsideClipboardCommands.h"

#include "app/MainWindowControls.h"
#include "app/NewQsoPanel.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "data/TAdm.h"
#include "station/outside/OutsideEntry.h"
#include "station/outside/RosClipboardRecord.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>

OutsideClipboardCommands::OutsideClipboardCommands(TAdm& adm, QMainWindow& window,
                                                   MainWindowControls& controls, OutsideEntry& entry,
                                                   QAction& rosChosen, QAction& connected, QObject* parent)
    : QObject(parent), adm_(adm), window_(window), controls_(controls), entry_(entry), rosChosen_(rosChosen),
      connected_(connected) {
    setObjectName(QStringLiteral("OutsideClipboardCommands"));
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &OutsideClipboardCommands::WMDrawClipboard);
}

void OutsideClipboardCommands::WMDrawClipboard() {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    // Tracing comes before the link checks, so the developer sees texts copied while ROS is not
    // linked too.
    if (adm_.DeveloperMode)
        if (auto* telnet = window_.findChild<TelnetPanel2*>())
            telnet->AddTalkLine(text);
    // The Connect button's state serves as the sign of a live link; without it, or with another
    // program ticked, the text is not even parsed.
    if (!connected_.isChecked() || !rosChosen_.isChecked() || !controls_.NewQSOPanel)
        return;
    const std::optional<RosClipboardRecord> record = ReadRosClipboardRecord(text);
    if (!record)
        return;
    // Without a call there is nothing to analyse yet; the assignment replaces values that were
    // still waiting.
    if (!record->Call.isEmpty())
        entry_.AnalyseWith(record->Call, record->Values);
    else // the values wait for the next analysis
        controls_.NewQSOPanel->Analysis().FPendingValues = record->Values;
}
