#pragma once

#include "digimode/window/RxTextView.h"

#include <QLabel>
#include <QWidget>

#include <array>
#include <memory>

// The twelve-channel window "MultiMode": one row per channel 1..12 with its
// number beside it. Its close button only hides it; a double click on a row
// asks for that channel to become channel 0.
class TfmMultiMode : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 12;

    explicit TfmMultiMode(QWidget* parent = nullptr);
    ~TfmMultiMode() override;

    // Row of channel 1..12.
    RxTextView& RxWindow(int channel) { return *rows_.at(size_t(channel - 1)); }
    // Rows in the log grid's colours and the receive windows' font.
    void ApplyColors(const QColor& background, const QColor& text, const QFont& font);

    // The text a double click carries into channel 0.
    QString FTransferText;

signals:
    void RowDoubleClicked(int channel);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<std::unique_ptr<QLabel>, kRows> labels_;
    std::array<std::unique_ptr<RxTextView>, kRows> rows_;
};
