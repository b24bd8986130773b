#pragma once

#include "logbook/entry/CallsignList.h"

#include <QAction>
#include <QTreeView>
#include <QWidget>

#include <functional>

// "Callsign List": the stations noted as heard, with their frequencies. The
// rows come from Callign_list.dat and go back to it when the window closes; a
// click on a row tunes the rig to it.
class TfmCallsignList : public QWidget {
    Q_OBJECT
public:
    // path: Callign_list.dat.
    explicit TfmCallsignList(QString path, QWidget* parent = nullptr);
    ~TfmCallsignList() override;

    ::CallsignList Rows;
    QTreeView CallsignList;
    QAction Delete;    // "Delete"
    QAction Clear;     // "Clear"
    QAction PasteName; // "Paste Name,QTH......."

    // Plugged in by the main window; each does nothing without a rig.
    std::function<void(qint64)> TuneRig; // Hz
    std::function<void(int)> SetRigMode; // the rig's mode value
    // The digital-mode window tunes to the row itself while it is open: true then.
    std::function<bool(int)> TuneDigital;
    // A double-click: the call goes into the entry panel.
    std::function<void(const QString&)> TakeCall;
    // "Paste Name,QTH.......": the row's details go into the entry panel.
    std::function<void(int)> PasteRow;

    // Why the file was refused; empty when it was read or missing.
    QString LoadError() const { return loadError_; }

    void TuneToRow(int row);
    void TakeRow(int row);
    void DeleteSelected();

signals:
    void SaveFailed(const QString& message);
    // A row's mode value is not a number; the frequency was set.
    void RowRefused(const QString& message);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void KeepRightEdgeInside(int right);
    // Writes the rows unless the file was refused; false when it could not be written.
    bool Save();
    QString SaveFailedText() const;

    QString path_;
    QString loadError_;
    bool saved_ = false;
};
