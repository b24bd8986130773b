#include "widgets/ColorButton.h"

#include "widgets/ColorRef.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

ColorButton::ColorButton(QWidget* parent) : QPushButton(parent) {
    setIconSize(QSize(48, 14));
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
    const QColor picked = QColorDialog::getColor(ColorFromColorRef(colorRef_), this);
    if (!picked.isValid())
        return;
    SetColorRef(ColorRefFromColor(picked));
    emit ColorChanged(colorRef_);
}
