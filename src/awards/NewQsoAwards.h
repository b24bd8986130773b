#pragma once

#include "awards/FileAwardValues.h"

#include <QHash>
#include <QObject>

// The file-award values of the contact being entered: a row per STATEEX award
// of awards.ini that applies to the entered call, proposed from the earlier
// contact's memo; read into the new row's AwardsEx when the contact is saved.
// The files are read at each use, so edits by hand or by another window count.
class NewQsoAwards : public QObject {
    Q_OBJECT
public:
    explicit NewQsoAwards(QString programDir, QObject* parent = nullptr);

    QString AwardsIniPath() const;
    QString AwardsExIniPath() const;

    // Rebuilds the rows for the call; an empty call keeps the rows as they
    // are, and the values picked for the same call stay. True when the call
    // has awards.
    bool Fill(const QString& call, const QString& dxccPrefix, const QString& mainPrefix,
              const QString& earlierMemo);
    const QList<AwardValueRow>& Rows() const { return rows_; }
    void SetValue(int row, const QString& value);
    void Clear();
    // The items an award's value is picked from.
    QList<QPair<QString, QString>> Items(const QString& award) const;
    // The memo of the new row; empty without values.
    QString Memo() const { return FileAwardValues::Memo(rows_); }
    // The contact was stored: the ticked call-sign awards go into awardsEx.ini
    // with its mark, and the pending text is emptied.
    void RecordCallsignAwards(QString& pendingText, qint64 unUsedIndex, qint64 logIndex) const;

signals:
    void RowsChanged();

private:
    QString programDir_;
    QList<AwardValueRow> rows_;
    // The call of the rows and the values the operator picked for it, by award.
    QString call_;
    QHash<QString, QString> picked_;
};
