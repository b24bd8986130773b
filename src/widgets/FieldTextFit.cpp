#include "widgets/FieldTextFit.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace FieldTextFit {

void ShrinkToFit(QLineEdit& field) {
    const QFont base = field.parentWidget() ? field.parentWidget()->font() : field.font();
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
    const QRect text = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    // The line edit keeps a small margin of its own inside the contents.
    const qreal room = text.width() - field.textMargins().left() - field.textMargins().right() - 4;
    QFont font = base;
    const qreal smallest = base.pointSizeF() * 0.7;
    while (font.pointSizeF() - 0.5 >= smallest && QFontMetricsF(font).horizontalAdvance(field.text()) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    if (field.font() != font)
        field.setFont(font);
    field.setToolTip(QFontMetricsF(base).horizontalAdvance(field.text()) > room ? field.text() : QString());
}

} // namespace FieldTextFit
