#pragma once

#include <QColor>
#include <QPushButton>

#include <functional>
#include <optional>

// A button that shows a colour and lets the user pick another; the colour is
// a COLORREF integer, as the settings keep it.
class ColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColorButton(QWidget* parent = nullptr);

    int ColorRef() const { return colorRef_; }
    void SetColorRef(int colorRef);
    // Asks for a colour (a click does too); a new one is shown and announced.
    void PickColor();

    // The colour dialog; tests answer it. Nothing means cancelled.
    std::function<std::optional<QColor>(const QColor& current)> ChooseColor;

signals:
    void ColorChanged(int colorRef);

private:

    int colorRef_ = 16777215;
};
