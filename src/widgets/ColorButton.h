#pragma once

#include <QPushButton>

// A button that shows a colour and lets the user pick another; the colour is
// a COLORREF integer, as the settings keep it.
class ColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColorButton(QWidget* parent = nullptr);

    int ColorRef() const { return colorRef_; }
    void SetColorRef(int colorRef);

signals:
    void ColorChanged(int colorRef);

private:
    void PickColor();

    int colorRef_ = 16777215;
};
