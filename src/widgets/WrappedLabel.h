#pragma once

#include <QLabel>

// A word-wrapped status line that asks its layout for the height its text
// needs at its width, so the window grows instead of clipping the lines. The
// whole text is its tooltip as well: a word longer than a line (a path) runs
// past the edge.
class WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(QWidget* parent = nullptr);

    void SetText(const QString& text);

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
