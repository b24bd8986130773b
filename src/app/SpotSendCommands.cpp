/*
 * Sends a spot of the contact being entered or of the log grid's current row. Each menu item
 * carries a fixed target, dialog choice and source into SendSpot, which collects the call and
 * frequency text and hands them to the web cluster or to SendTelnetSpot. The telnet way checks the
 * connection, fills a dialog, shows it if asked, and builds the command from the dialog's fields.
 */
#include "app/SpotSendCommands.h"

#include "app/AppLogging.h"
#include "app/ClusterSpotCommands.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/NewQsoPanel.h"
#include "app/WebClusterCommands.h"
#include "cluster/spots/ClusterSpots.h"
#include "cluster/spots/SpotSendText.h"
#include "cluster/spots/TelnetSpotGrid.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "cluster/telnet/TfmSpotSendTelnet.h"
#include "core/QsoRecord.h"
#include "data/TAdm.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/DatabaseError.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "widgets/OperatorDialogs.h"

#include <QMainWindow>

// The web commands are looked up once, among the window's children, so they must exist before this
// object; otherwise web spots do nothing and the entry's frequency stays empty. The log grid and
// the spot grid must exist too, as their menus are extended here.
SpotSendCommands::SpotSendCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                   MainWindowControls& controls, TelnetPanel2& telnet,
                                   ClusterSpotCommands& spots)
    : QObject(&window), adm_(adm), main_(window), host_(host), controls_(controls), telnet_(telnet),
      web_(window.findChild<WebClusterCommands*>()) {
    // The dialog run is a replaceable function, so a caller can answer the dialog without showing
    // it.
    ExecTelnetDialog = [this](TfmSpotSendTelnet& dialog) { return host_.Dialogs().ExecModal(dialog); };
    SetUpItem(Sendspottelnet2, "Sendspottelnet2", QStringLiteral("Send spot telnet"), Target::Telnet, true,
              Source::Entry);
    SetUpItem(Sendspottelnetnodialog2, "Sendspottelnetnodialog2",
              QStringLiteral("Send spot telnet  (Without dialogue)"), Target::Telnet, false, Source::Entry);
    SetUpItem(SendDXspotWWWnotdialog, "SendDXspotWWWnotdialog", QStringLiteral("Send spot WWW (not dialog)"),
              Target::Web, false, Source::Entry);
    SetUpItem(DxSubmit1, "DxSubmit1", QStringLiteral("Send spot  WWW"), Target::Web, true, Source::LogRow);
    SetUpItem(Sendspottelnet1, "Sendspottelnet1", QStringLiteral("Send spot telnet"), Target::Telnet, true,
              Source::LogRow);
    SetUpItem(SendspotWWWnotdialog, "SendspotWWWnotdialog", QStringLiteral("Send spot WWW (not dialog)"),
              Target::Web, false, Source::LogRow);
    SetUpItem(Sendspottelnetnotdialog, "Sendspottelnetnotdialog",
              QStringLiteral("Send spot telnet  (not dialog)"), Target::Telnet, false, Source::LogRow);

    QMenu& spotMenu = spots.Spots().Grid()->TelnetPMenu;
    spotMenu.addSeparator();
    spotMenu.addActions({&Sendspottelnet2, &Sendspottelnetnodialog2, &SendDXspotWWWnotdialog});
    telnet_.WriteBt.setMenu(&spotMenu);
    controls_.DBGrid1->addActions(
        {&DxSubmit1, &Sendspottelnet1, &SendspotWWWnotdialog, &Sendspottelnetnotdialog});
}

void SpotSendCommands::SetUpItem(QAction& item, const char* name, const QString& text, Target target,
                                 bool showDialog, Source source) {
    item.setObjectName(QLatin1String(name));
    item.setText(text);
    connect(&item, &QAction::triggered, this,
            [this, target, showDialog, source] { SendSpot(target, showDialog, source); });
}

// Reads the record from the log by the grid's current key. No current row, a closed log and a
// failed read all give an empty result; the failure is logged.
std::optional<QsoRecord> SpotSendCommands::CurrentLogRow() const {
    const qint64 key = controls_.DBGrid1->CurrentKey();
    if (key < 0 || !host_.LogModel().IsOpen())
        return std::nullopt;
    try {
        return adm_.CurrentLogWriter().Read(key);
    } catch (const DatabaseError& error) {
        qCWarning(lcApp, "Reading the contact to spot failed: %s", qUtf8Printable(error.Message()));
    }
    return std::nullopt;
}

void SpotSendCommands::SendSpot(Target target, bool showDialog, Source source) {
    const QString ownCall = adm_.CurrentLog.CallSign;
    QString dxCall;
    QString freqText;
    if (source == Source::LogRow) {
        // Without a row, call and frequency stay empty but the sending goes on: a telnet dialog
        // then opens blank for the operator to fill in, while the way without a dialog ends at the
        // check for empty fields.
        const std::optional<QsoRecord> row = CurrentLogRow();
        if (row) {
            dxCall = row->CallSign;
            // A log row supplies its band text, from which the spot's frequency text is made.
            freqText = SpotSendText::FromBandText(row->QSOBand);
        }
    } else {
        dxCall = controls_.NewQSOPanel ? controls_.NewQSOPanel->Calling.text() : QString();
        freqText = web_ ? web_->EntryFrequencyText() : QString();
    }
    if (target == Target::Web) {
        if (web_)
            web_->SendWebSpot(ownCall, dxCall, showDialog, freqText);
    } else {
        SendTelnetSpot(dxCall, showDialog, freqText);
    }
    // After a command from the log grid the focus goes to the entry panel's call field, whether or
    // not a spot was sent.
    if (source == Source::LogRow && controls_.NewQSOPanel)
        controls_.NewQSOPanel->Calling.setFocus();
}

void SpotSendCommands::SendTelnetSpot(const QString& dxCall, bool showDialog, const QString& freqText) {
    // Checked before the dialog is built, so the operator does not fill in a spot that cannot
    // leave.
    if (!telnet_.Connection().IsOpen()) {
        host_.Dialogs().ShowMessage(QStringLiteral("Telnet no connect"));
        return;
    }
    // The dialog is built even when it is not shown: its fields hold the spot, so both ways pass
    // the same checks and use the same text.
    TfmSpotSendTelnet dialog(&main_);
    dialog.SpotDxcall.setText(dxCall);
    dialog.SpotFreq.setText(freqText);
    if (telnet_.EnabledSpotInfo.isChecked())
        dialog.SpotInfo.setText(telnet_.SpotInfoText.text());
    if (showDialog && ExecTelnetDialog(dialog) != QDialog::Accepted)
        return;
    // Checked after the dialog, so what the operator typed or deleted counts. A field of blanks is
    // treated as empty.
    if (dialog.SpotDxcall.text().trimmed().isEmpty() || dialog.SpotFreq.text().trimmed().isEmpty())
        return;
    telnet_.SendTelnetCommand(
        SpotSendText::TelnetCommand(dialog.SpotDxcall.text(), dialog.SpotFreq.text(), dialog.SpotInfo.text()));
}
