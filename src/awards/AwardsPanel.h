#pragma once

#include "awards/FileAwardValues.h"
#include "core/QsoRecord.h"

#include <QLabel>
#include <QTableWidget>
#include <QWidget>

#include <functional>
#include <optional>

// The awards panel of the main window: the selected log contact's main data
// over its STATEEX award values. A double-click picks a value from the
// award's items; confirming it writes the contact's AwardsEx memo anew.
class AwardsPanel : public QWidget {
    Q_OBJECT
public:
    explicit AwardsPanel(QString awardsIniPath, QWidget* parent = nullptr);
    ~AwardsPanel() override;

    QLabel AwardsLabels;
    QTableWidget AwardsGrid;

    void ShowLogQsoAwards(const QsoRecord& qso);
    void EditValue(int row);
    const QList<AwardValueRow>& Rows() const { return rows_; }

    // Picks a value (nullopt on Cancel); tests answer it.
    std::function<std::optional<QString>(const QString& award, const QList<QPair<QString, QString>>& items,
                                         const QString& value)>
        PickValue;
    // Stores the memo into the contact with this key.
    std::function<void(qint64 key, const QString& memo)> StoreMemo;

private:
    void ShowRows();

    QString awardsIniPath_;
    std::optional<QsoRecord> qso_;
    QList<AwardValueRow> rows_;
};
