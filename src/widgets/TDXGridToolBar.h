#pragma once

#include "widgets/TUsedAction.h"

#include <QPointer>
#include <QToolBar>
#include <array>

class QAction;
class QToolButton;
class TDXGridActionList;

// A toolbar of grid commands: button i shows action i of its action list when
// command i is in UsedActions (the first seven by default); button 0 shows an
// outside refresh action. A list that is destroyed leaves the buttons unbound.
class TDXGridToolBar : public QToolBar {
    Q_OBJECT
public:
    static constexpr unsigned long kDefaultUsedActions = 127;

    explicit TDXGridToolBar(QWidget* parent = nullptr);

    TDXGridActionList* DXActionList() const { return list_; }
    void SetDXActionList(TDXGridActionList* list);
    QAction* RefreshAction() const { return refreshAction_; }
    void SetRefreshAction(QAction* action);
    TUsedActions UsedActions() const { return used_; }
    void SetUsedActions(TUsedActions used);

    QToolButton* Button(int index) const { return buttons_.at(index); }
    bool IsButtonShown(int index) const;

private:
    void Rebind();
    void Bind(int index, QAction* action);

    std::array<QToolButton*, kUsedActionCount> buttons_{};
    std::array<QAction*, kUsedActionCount> buttonActions_{}; // the toolbar's places of the buttons
    QPointer<TDXGridActionList> list_;
    QPointer<QAction> refreshAction_;
    QMetaObject::Connection listLink_;
    TUsedActions used_{kDefaultUsedActions};
};
