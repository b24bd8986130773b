#pragma once

#include "awards/FileAwardValues.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

class NewQsoAwards;

// The award values of the contact being entered, beside the main window: the
// STATEEX values (double-click picks one) and the call-sign awards the call
// is still new for, ticked with an optional comment (double-click). Closing
// the window (its Close button, Esc, or the save) hands over the ticked awards.
class TfmAwardsExNewQSO : public QWidget {
    Q_OBJECT
public:
    TfmAwardsExNewQSO(NewQsoAwards& awards, const QString& call, const QString& dxccPrefix,
                      const QString& mainPrefix, QWidget* parent = nullptr);

    QTableWidget AwardsGridNewQSO;
    QTreeWidget CallsignExList;
    QPushButton CloseButton;

    // Just below the field (above it when the screen ends there), inside the screen.
    void PlaceUnder(const QWidget& field);

    // Picks the value of a row as a double-click does; the picker is asked
    // through PickValue so tests can answer it.
    void EditValue(int row);
    void EditComment(QTreeWidgetItem* item);
    // "award,call,comment|" for the ticked awards.
    QString PendingText() const;
    // Ticks again the awards of a pending text for this window's call, with
    // their comments, as an earlier opening of the window left them.
    void TickPending(const QString& pendingText);

    std::function<std::optional<QString>(const QString& award, const QList<QPair<QString, QString>>& items,
                                         const QString& value)>
        PickValue;
    std::function<std::optional<QString>(const QString& award, const QString& comment)> AskComment;

signals:
    // The window closes with these ticked call-sign awards.
    void Closing(const QString& pendingText);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowRows();
    void FillCallsignExList(const QString& dxccPrefix, const QString& mainPrefix);

    NewQsoAwards& awards_;
    QString call_;
};
