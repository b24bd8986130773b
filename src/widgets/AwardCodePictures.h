#pragma once

#include <QPixmap>
#include <QString>
#include <QStyledItemDelegate>

// The pictures of the cell codes "Auto", "Wkd", "Wkd.", "Cfm" and "Cfm.",
// 32 x 16 pixels each, one look per code.
namespace AwardCodePictures {

bool IsCode(const QString& text);
// A null pixmap for a text that is no code.
QPixmap Picture(const QString& code);

} // namespace AwardCodePictures

// Draws a code cell as its picture at the cell's top left while pictures are
// on; every other cell as usual.
class AwardCodeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void SetPictures(bool on) { pictures_ = on; }
    bool Pictures() const { return pictures_; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool pictures_ = true;
};
