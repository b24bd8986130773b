#include "widgets/TextGlyph.h"

#include <QPainter>
#include <QPalette>
#include <QPixmap>

QIcon TextGlyph(const QString& text, int width, int height) {
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPalette().color(QPalette::Text));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(height - 4);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter, text);
    return QIcon(picture);
}
