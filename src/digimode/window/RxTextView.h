#pragma once

#include <QColor>
#include <QPlainTextEdit>

// One receive window: read-only text that grows at its end in the received
// colour or the transmit colour, keeps at most 400 lines (cut back to 300 so
// that insertion stays cheap), follows the newest line and tells when it takes
// or loses the focus. With links on, a click on an address reports it.
class RxTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 400;
    static constexpr int kCutLines = 300;

    explicit RxTextView(QWidget* parent = nullptr);

    void AppendText(const QString& text, const QColor& colour);
    void RemoveLastChar();
    void SetLinksEnabled(bool on) { links_ = on; }

signals:
    void FocusTaken();
    void FocusLost();
    void LinkClicked(const QString& address);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString AddressAt(const QPoint& pos) const;

    bool links_ = false;
    QPoint pressPos_;
};
