#include "widgets/AwardCodePictures.h"

#include <QPainter>
#include <QPainterPath>

namespace AwardCodePictures {

namespace {

// Worked codes are amber, confirmed ones green, an auto credit blue; a card
// sent adds the envelope on the right.
struct Look {
    QColor Fill;
    QString Letter;
    bool CardSent = false;
};

std::optional<Look> LookOf(const QString& code) {
    if (code == QLatin1String("Auto"))
        return Look{QColor(70, 130, 220), QStringLiteral("A"), false};
    if (code == QLatin1String("Wkd"))
        return Look{QColor(239, 193, 37), QStringLiteral("W"), false};
    if (code == QLatin1String("Wkd."))
        return Look{QColor(239, 193, 37), QStringLiteral("W"), true};
    if (code == QLatin1String("Cfm"))
        return Look{QColor(40, 180, 60), QStringLiteral("C"), false};
    if (code == QLatin1String("Cfm."))
        return Look{QColor(40, 180, 60), QStringLiteral("C"), true};
    return std::nullopt;
}

} // namespace

bool IsCode(const QString& text) {
    return LookOf(text).has_value();
}

QPixmap Picture(const QString& code) {
    const std::optional<Look> look = LookOf(code);
    if (!look)
        return {};
    QPixmap picture(32, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(look->Fill.darker(140));
    painter.setBrush(look->Fill);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, look->Letter);
    if (look->CardSent) {
        const QRectF envelope(18.5, 3.5, 12, 9);
        painter.setPen(QColor(60, 60, 60));
        painter.setBrush(Qt::white);
        painter.drawRect(envelope);
        QPainterPath flap;
        flap.moveTo(envelope.topLeft());
        flap.lineTo(envelope.center().x(), envelope.center().y());
        flap.lineTo(envelope.topRight());
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(flap);
    }
    return picture;
}

} // namespace AwardCodePictures

void AwardCodeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!pictures_ || !AwardCodePictures::IsCode(text)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->fillRect(option.rect,
                      option.state & QStyle::State_Selected ? option.palette.highlight() : option.palette.base());
    painter->drawPixmap(option.rect.topLeft(), AwardCodePictures::Picture(text));
}
