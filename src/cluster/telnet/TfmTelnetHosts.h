#pragma once

#include "cluster/telnet/TelnetNodeList.h"

#include <QFrame>
#include <QTableWidget>

#include <functional>

// The node chooser that drops down under the node field: the nodes as a
// read-only grid. A click, a double-click or Enter takes the row; Esc, F4,
// Alt+Up and Alt+Down close it without a choice.
class TfmTelnetHosts : public QFrame {
    Q_OBJECT
public:
    explicit TfmTelnetHosts(QWidget* parent = nullptr);
    ~TfmTelnetHosts() override;

    void SetNodes(const std::vector<TelnetNode>& nodes);
    // Drops down centred under the field, on the row of the current node;
    // afterChoice runs once a row was taken from this drop-down.
    void DropDown(QWidget& field, int currentRow, std::function<void()> afterChoice = {});

    QTableWidget PopupGrid;

signals:
    void NodeAccepted(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Accept();

    std::function<void()> afterChoice_;
};
