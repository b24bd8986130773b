#include "widgets/WrappedLabel.h"

#include <QResizeEvent>

#include <algorithm>

WrappedLabel::WrappedLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void WrappedLabel::SetText(const QString& text) {
    setText(text);
    setToolTip(text);
    updateGeometry();
}

QSize WrappedLabel::minimumSizeHint() const {
    QSize size = QLabel::minimumSizeHint();
    if (width() > 0)
        size.setHeight(std::max(size.height(), heightForWidth(width())));
    return size;
}

void WrappedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // Another width wraps the text into another number of lines.
    if (event->oldSize().width() != event->size().width())
        updateGeometry();
}
