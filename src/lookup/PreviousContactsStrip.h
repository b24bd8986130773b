#pragma once

#include "lookup/PreviousQso.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <optional>

// The one-line summary above the previous-contacts grid: the number of
// earlier contacts, then date, time, band, mode, name and QTH of the current
// one. Each cell is as wide as its text; the QTH takes the rest of the line.
class PreviousContactsStrip : public QWidget {
    Q_OBJECT
public:
    explicit PreviousContactsStrip(QWidget* parent = nullptr);

    // The seven texts of the cells; empty without rows.
    static QStringList CellTexts(int count, const std::optional<PreviousQso>& current);

    // open: the previous contacts were searched (a closed strip paints nothing).
    void Show(bool open, int count, const std::optional<PreviousQso>& current, const QColor& background);
    const QStringList& Texts() const { return texts_; }
    bool IsOpen() const { return open_; }
    // Shows what the other strip shows, now and after each of its changes.
    void Follow(const PreviousContactsStrip& other);

    QSize sizeHint() const override;

signals:
    // New texts, openness or background.
    void Shown();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool open_ = false;
    QStringList texts_;
    QColor background_;
};
