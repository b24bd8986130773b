#pragma once

#include <QObject>

class OutsideEntry;
class QAction;
class TAdm;
struct MainWindowControls;
class QMainWindow;

// The clipboard as a link to outside programs (TfmEditNewQso.WMDrawClipboard):
// each change of the clipboard's text is looked at once. ROS, which runs
// under Wine and shares the X clipboard, copies its contacts as "ROS:" and
// ADIF items; while ROS is the chosen program and linked, such a record fills
// the entry and, with SAVE=Y, saves it. The developer mode traces every
// copied text in the talk page of the cluster panel.
//
// The change signal comes from the X11 clipboard for every program of the
// desktop. Under Wayland the compositor tells only the focused window, so
// there a text copied in another program is seen when the log gets the focus.
class OutsideClipboardCommands : public QObject {
    Q_OBJECT
public:
    // The entry and the two items belong to parent and live as long as it.
    OutsideClipboardCommands(TAdm& adm, QMainWindow& window, MainWindowControls& controls,
                             OutsideEntry& entry, QAction& rosChosen, QAction& connected, QObject* parent);

    void WMDrawClipboard();

private:
    TAdm& adm_;
    QMainWindow& window_;
    MainWindowControls& controls_;
    OutsideEntry& entry_;
    QAction& rosChosen_;
    QAction& connected_;
};
