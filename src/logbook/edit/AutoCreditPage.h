#pragma once

#include "data/awards/AutoCredits.h"

#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include <functional>
#include <optional>

struct QsoRecord;

// The page "Auto credit for the award" of the QSO edit dialog: the awards the
// shown contact is credited to by hand, with "New" (credit it to an award
// asked for) and "Delete" (after a confirmation) as buttons and in its context menu.
class AutoCreditPage : public QWidget {
    Q_OBJECT
public:
    explicit AutoCreditPage(QWidget* parent = nullptr);

    QTableWidget dxDBGrid1;
    QPushButton NewButton;
    QPushButton DeleteButton;

    // The credits live in this awards database; none without.
    void SetDatabase(const SqlExecutor* awards) {
        awards_ = awards;
        UpdateButtons();
    }
    void ShowQso(const QsoRecord& qso, bool loaded);
    void Refresh();
    void NewClick();
    void DeleteClick();

    // The award to credit to; nullopt on Cancel.
    std::function<std::optional<qint64>()> ChooseAward;
    std::function<bool(const QString& question)> Confirm;
    std::function<void(const QString& error)> ShowError;

private:
    void UpdateButtons();

    const SqlExecutor* awards_ = nullptr;
    std::optional<AutoCreditKey> key_;
    QList<AutoCreditRow> rows_;
};
