#pragma once

#include "logbook/entry/WaitingList.h"

#include <QListView>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QLineEdit;

// The waiting list window: the calls queued in a pile-up, the next one put
// into the call field after each saved contact. Created with the main
// window, hidden until the first call is queued.
class TfmRoundMembers : public QWidget {
    Q_OBJECT
public:
    // calling: the call field of the entry panel.
    explicit TfmRoundMembers(QLineEdit& calling, QWidget* parent = nullptr);
    ~TfmRoundMembers() override;

    WaitingList Members;
    QListView RMMemo;
    QPushButton BitBtn1; // "Delete"
    // "Save in callbook" of the main window, for the station being left.
    std::function<void()> SaveInCallbook;

    void AddMember(const QString& call);
    void NextMember();
    void UpdateCurrentMember(const QString& call);
    // Up and Down in the call field: the selection moves, the call field stays.
    void MoveSelection(int step) { Members.Move(step); }

    void RMMemoClick(const QModelIndex& index);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FocusCalling();
    void ShowSelection(int row);

    QLineEdit& calling_;
};
