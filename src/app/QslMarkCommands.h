#pragma once

#include "logbook/qsl/QslMarking.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;
class TAdm;
class MainWindowHost;
struct MainWindowControls;
class QMainWindow;
class TfmQSLInfo;

// The QSL items of the log grid's and the previous-contacts grid's menus:
// each marks every selected contact of its grid (QslMarking), then shows the
// changed rows again and clears the selection.
class QslMarkCommands : public QObject {
    Q_OBJECT
public:
    QslMarkCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls);

    // The local day the marks write; tests fix it.
    std::function<QDate()> Today;
    // Gives the "QSL info" dialog its buttons for the contact of the call.
    std::function<void(TfmQSLInfo& dialog, const QString& call)> EquipQslInfo;

    // The log grid's selection, and the previous-contacts grid's (which may
    // lie in every log of the log set).
    void MarkSelectedQsos(QslMark mark);
    void MarkPreviousQsos(QslMark mark);

    // An item of either menu by its name, null when there is none.
    QAction* Item(const QString& name) const;

private:
    struct ItemSpec {
        const char* Name;
        const char* Caption;
        QslMark Mark;
    };
    void AddItems(QWidget& grid, const QList<ItemSpec>& items, const QList<ItemSpec>& received,
                  const QList<ItemSpec>& sent, void (QslMarkCommands::*run)(QslMark));
    QAction* NewItem(QWidget& owner, const ItemSpec& spec, void (QslMarkCommands::*run)(QslMark));
    bool AskQslInfo(QslMarking::InfoTexts& answer);
    // Runs the marks; false after an error, which is shown.
    bool Run(QslMark mark, const QList<QslMarkTarget>& targets, const QslMarking::InfoTexts& info);

    TAdm& adm_;
    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
};
