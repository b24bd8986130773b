#pragma once

#include "widgets/MessageDisplay.h"

class QWidget;

// Messages in a modal box over the given window.
class MessageBoxDisplay : public MessageDisplay {
public:
    explicit MessageBoxDisplay(QWidget* parent = nullptr) : parent_(parent) {}
    void ShowMessage(const QString& message) override;

private:
    QWidget* parent_;
};
