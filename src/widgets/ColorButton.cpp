#include "widgets/ColorButton.h"

#include "widgets/ColorRef.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

ColorButton::ColorButton(QWidget* parent) : QPushButton(parent) {
    setIconSize(QSize(48, 14));
    ChooseColor = [this](const QColor& current) -> std::optional<QColor> {
        const QColor picked = QColorDialog::getColor(current, this);
        return picked.isValid() ? std::optional<QColor>(picked) : std::nullopt;
    };
    SetColorRef(colorRef_);
    connect(this, &QPushButton::clicked, this, &ColorButton::PickColor);
}

void ColorButton::SetColorRef(int colorRef) {
    colorRef_ = colorRef;
    QPixmap swatch(iconSize());
    swatch.fill(ColorFromColorRef(colorRef));
    QPainter(&swatch).drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    setIcon(QIcon(swatch));
}

void ColorButton::PickColor() {
    const std::optional<QColor> picked = ChooseColor ? ChooseColor(ColorFromColorRef(colorRef_)) : std::nullopt;
    if (!picked)
        return;
    SetColorRef(ColorRefFromColor(*picked));
    emit ColorChanged(colorRef_);
}
