#include "logbook/formats/cabrillo/CabrilloRuler.h"

#include "widgets/EventFilterRemoval.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kColumnWidth = 8;
constexpr int kColumns = 100;

int Snapped(int x) {
    return std::max(0, x) / kColumnWidth * kColumnWidth;
}

} // namespace

CabrilloRuler::CabrilloRuler(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LabelPanel"));
    setMinimumSize(kColumns * kColumnWidth, 40);
    setMouseTracking(true);
    const CabrilloTemplate defaults = CabrilloTemplate::Defaults();
    for (int i = 0; i < CabrilloTemplate::kFields; ++i) {
        auto handle = std::make_unique<QLabel>(QString::number(i + 1), this);
        handle->setObjectName(QStringLiteral("Label_%1").arg(i + 1));
        handle->setToolTip(CabrilloTemplate::FieldNames().at(i));
        handle->setFrameShape(QFrame::Box);
        handle->setAlignment(Qt::AlignCenter);
        handle->setAutoFillBackground(true);
        handle->setCursor(Qt::SizeHorCursor);
        handle->setMouseTracking(true);
        handle->setFixedSize(2 * kColumnWidth + 2, 18);
        handle->move(defaults.Columns[i].Pos, 1);
        handle->installEventFilter(this);
        handles_[i] = std::move(handle);
    }
}

CabrilloRuler::~CabrilloRuler() {
    RemoveEventFilters(*this);
}

std::array<CabrilloColumn, CabrilloTemplate::kFields> CabrilloRuler::Columns() const {
    std::array<CabrilloColumn, CabrilloTemplate::kFields> columns;
    for (int i = 0; i < CabrilloTemplate::kFields; ++i)
        columns[i] = {!handles_[i]->isHidden(), handles_[i]->x()};
    return columns;
}

void CabrilloRuler::SetColumns(const std::array<CabrilloColumn, CabrilloTemplate::kFields>& columns) {
    for (int i = 0; i < CabrilloTemplate::kFields; ++i) {
        handles_[i]->move(columns[i].Pos, 1);
        handles_[i]->setHidden(!columns[i].Visible);
    }
}

void CabrilloRuler::SetHandleVisible(int field, bool visible) {
    handles_[field]->setHidden(!visible);
}

QString CabrilloRuler::HoverText(int field, int pos) {
    return QStringLiteral("(%1),    pos:%2,  %3")
        .arg(field + 1)
        .arg(CabrilloTemplate::StartColumn(pos))
        .arg(CabrilloTemplate::FieldNames().at(field));
}

int CabrilloRuler::FieldOf(QObject* handle) const {
    for (int i = 0; i < CabrilloTemplate::kFields; ++i)
        if (handles_[i].get() == handle)
            return i;
    return -1;
}

bool CabrilloRuler::eventFilter(QObject* watched, QEvent* event) {
    const int field = FieldOf(watched);
    if (field < 0)
        return QWidget::eventFilter(watched, event);
    QLabel& handle = *handles_[field];
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        dragged_ = field;
        grabX_ = int(mouse->position().x());
        handle.raise();
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (dragged_ == field)
            handle.move(Snapped(handle.x() + int(mouse->position().x()) - grabX_), handle.y());
        emit Hovered(HoverText(field, handle.x()));
        return dragged_ == field;
    }
    case QEvent::MouseButtonRelease: {
        if (dragged_ != field)
            break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        handle.move(Snapped(handle.x() + int(mouse->position().x()) - grabX_), handle.y());
        dragged_ = -1;
        emit Hovered(HoverText(field, handle.x()));
        emit Moved();
        return true;
    }
    case QEvent::Enter:
        emit Hovered(HoverText(field, handle.x()));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CabrilloRuler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    for (int column = 0; column <= width() / kColumnWidth; ++column) {
        const int x = column * kColumnWidth;
        const bool tenth = (column + 1) % 10 == 0;
        const bool fifth = (column + 1) % 5 == 0;
        painter.drawLine(x, height() - 1, x, height() - (tenth ? 14 : fifth ? 9 : 5));
        if (tenth)
            painter.drawText(QRect(x - 12, 20, 24, 12), Qt::AlignCenter, QString::number(column + 1));
    }
}
