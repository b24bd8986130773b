/*
 * Keeps the texts and background of the one-line summary and paints them as a row of boxes. Show
 * replaces the state, schedules a repaint and emits Shown, on which strips attached with Follow
 * copy it. Painting uses the kept state alone, so the contact passed to Show need not live on.
 */
#include "lookup/PreviousContactsStrip.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Cells 0 to 6 carry text; cell 7 only the background.
constexpr int kTextCells = 7;

} // namespace

PreviousContactsStrip::PreviousContactsStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PreviousGrid"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

QStringList PreviousContactsStrip::CellTexts(int count, const std::optional<PreviousQso>& current) {
    // Count and contact are both needed: rows without a current one also give no texts.
    if (count <= 0 || !current)
        return {};
    return {QString::number(count),
            current->QSODate.isValid() ? current->QSODate.toString(Qt::ISODate) : QString(),
            current->QSOTime,
            current->QSOBand,
            current->QSOMode,
            current->OMName,
            current->OMQTH};
}

void PreviousContactsStrip::Show(bool open, int count, const std::optional<PreviousQso>& current,
                                 const QColor& background) {
    open_ = open;
    texts_ = open ? CellTexts(count, current) : QStringList();
    background_ = background;
    update();
    emit Shown();
}

void PreviousContactsStrip::Follow(const PreviousContactsStrip& other) {
    // Runs once now and again on each Shown of the other strip. It does not emit Shown itself, so
    // two strips following each other cannot loop.
    const auto copy = [this, &other] {
        open_ = other.open_;
        texts_ = other.texts_;
        background_ = other.background_;
        update();
    };
    copy();
    connect(&other, &PreviousContactsStrip::Shown, this, copy);
}

QSize PreviousContactsStrip::sizeHint() const {
    return {400, fontMetrics().height() + 6};
}

void PreviousContactsStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor grid = palette().color(QPalette::Mid);
    if (!open_) {
        painter.setPen(grid);
        // The outline is drawn one pixel past the rectangle's size, hence the -1 to keep it inside
        // the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    const QFontMetrics metrics(font());
    const QColor fill =
        texts_.isEmpty() || !background_.isValid() ? palette().color(QPalette::Base) : background_;
    int left = 0;
    for (int cell = 0; cell <= kTextCells && left < width(); ++cell) {
        const QString text = cell < texts_.size() ? texts_.at(cell) : QString();
        int cellWidth = metrics.horizontalAdvance(text) + 10;
        // A text 30 pixels wide gets a 40-pixel cell. Cell 6 takes the remaining width, which ends
        // the loop; without texts the first cell does the same and forms one empty box.
        if (cell >= kTextCells - 1 || texts_.isEmpty())
            cellWidth = width() - left; // the QTH cell takes what is left
        const QRect box(left, 0, cellWidth - 1, height() - 1);
        painter.fillRect(box, fill);
        painter.setPen(grid);
        painter.drawRect(box);
        if (!text.isEmpty()) {
            painter.setPen(palette().color(QPalette::Text));
            painter.drawText(box.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        left += cellWidth;
        if (texts_.isEmpty())
            break;
    }
}
