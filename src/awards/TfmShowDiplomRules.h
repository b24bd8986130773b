#pragma once

#include "data/awards/AwardDistrictTree.h"
#include "widgets/ColorButton.h"

#include <QDialog>
#include <QLineEdit>
#include <QTreeWidget>

// "Show Diplom Rules": the items of the awards of one entry field as a tree,
// worked items and confirmed items shaded; the chosen item's key is the answer.
class TfmShowDiplomRules : public QDialog {
    Q_OBJECT
public:
    explicit TfmShowDiplomRules(QWidget* parent = nullptr);
    ~TfmShowDiplomRules() override;

    // Fills the tree, expands it when one award gave items and selects the
    // first item whose text starts with the current value.
    void Fill(const AwardDistrictTree& tree, const QString& fieldName, const QString& currentValue);
    // The key of the chosen item; empty for an award's own node or no choice.
    QString ChosenValue() const;
    // The shades of worked and confirmed items, as stored colour values.
    void SetColours(int workedColorRef, int confirmedColorRef);

    // The shades by default: amber for worked, lime for confirmed.
    static constexpr int DefaultWorkedColor = 2474479;
    static constexpr int DefaultConfirmedColor = 65280;

    QTreeWidget TreeView1;
    QLineEdit eKey;
    QLineEdit eDescription;
    ColorButton RzBitBtn1; // the shade of worked items
    ColorButton RzBitBtn2; // the shade of confirmed items

signals:
    // The operator chose another shade; both are passed as stored colour values.
    void ColoursChanged(int workedColorRef, int confirmedColorRef);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectFirst(const std::function<bool(const QString& text)>& matches);
    void Shade();
};
