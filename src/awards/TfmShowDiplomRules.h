#pragma once

#include "data/awards/AwardDistrictTree.h"

#include <QDialog>
#include <QLineEdit>
#include <QTreeWidget>

// "Show Diplom Rules": the items of the awards of one entry field as a tree,
// worked items and confirmed items shaded; the chosen item's key is the answer.
class TfmShowDiplomRules : public QDialog {
    Q_OBJECT
public:
    explicit TfmShowDiplomRules(QWidget* parent = nullptr);

    // Fills the tree, expands it when one award gave items and selects the
    // first item whose text starts with the current value.
    void Fill(const AwardDistrictTree& tree, const QString& fieldName, const QString& currentValue);
    // The key of the chosen item; empty for an award's own node or no choice.
    QString ChosenValue() const;
    void SetColours(const QColor& worked, const QColor& confirmed);

    QTreeWidget TreeView1;
    QLineEdit eKey;
    QLineEdit eDescription;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectFirst(const std::function<bool(const QString& text)>& matches);

    QColor worked_{239, 193, 37};
    QColor confirmed_{Qt::green};
};
