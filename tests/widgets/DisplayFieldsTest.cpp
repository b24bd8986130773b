// Fields that change while the program is idle or show long names: the
// clock repaints only the characters that changed, and a country name longer
// than its field shows whole in a smaller font.
#include "widgets/ClockLabel.h"
#include "widgets/FieldTextFit.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Notes the region of each paint of the clock.
class PaintedRegions : public QObject {
public:
    QRegion Last;
    int Count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            Last = static_cast<QPaintEvent*>(event)->region();
            ++Count;
        }
        return QObject::eventFilter(watched, event);
    }
};

TEST(ClockLabelTest, ANewSecondRepaintsTheChangedDigitsOnly) {
    TestEnvironment env;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* clock = new ClockLabel(&window);
    clock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(clock);
    clock->ShowReading(QStringLiteral("07:45:18"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kEventWaitMs));
    PaintedRegions painted;
    clock->installEventFilter(&painted);

    const struct {
        const char* reading;
        const char* changed; // the characters repainted; empty: the whole label
    } readings[] = {{"07:45:19", "9"}, {"07:46:00", "6:00"}, {"07:46:00", ""}, {"", ""}, {"08:00:00", ""}};
    const QFontMetrics metrics(clock->font());
    QString shown = clock->text();
    for (const auto& r : readings) {
        painted.Count = 0;
        painted.Last = QRegion();
        clock->ShowReading(QLatin1String(r.reading));
        EXPECT_EQ(clock->text(), QLatin1String(r.reading));
        if (shown == QLatin1String(r.reading)) {
            QTest::qWait(50);
            EXPECT_EQ(painted.Count, 0) << r.reading << ": nothing changed";
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return painted.Count > 0; }, kEventWaitMs)) << r.reading;
        const QRect area = painted.Last.boundingRect();
        if (QLatin1String(r.changed).isEmpty()) {
            EXPECT_EQ(area, clock->rect()) << r.reading;
        } else {
            const int tail = metrics.horizontalAdvance(QLatin1String(r.changed));
            EXPECT_GE(area.width(), tail) << r.reading;
            EXPECT_LE(area.width(), tail + metrics.horizontalAdvance(QLatin1Char('x')) + 1) << r.reading;
            EXPECT_EQ(area.right(), clock->rect().right()) << r.reading << ": the seconds stand at the right";
        }
        shown = QLatin1String(r.reading);
    }
}

// The clock paints what lies under it itself: a new reading repaints neither
// its group box nor anything behind it, and the clock looks as a plain label
// over the box does.
TEST(ClockLabelTest, ANewReadingLeavesTheBoxUnderTheClockUnpainted) {
    TestEnvironment env;
    QWidget window;
    auto* outer = new QHBoxLayout(&window);
    QGroupBox* boxes[2] = {new QGroupBox(QStringLiteral("Time"), &window), new QGroupBox(QStringLiteral("Time"), &window)};
    auto* clock = new ClockLabel(boxes[0]);
    auto* plain = new QLabel(boxes[1]);
    for (int i = 0; i < 2; ++i) {
        auto* form = new QFormLayout(boxes[i]);
        form->addRow(QStringLiteral("UTC"), i == 0 ? static_cast<QLabel*>(clock) : plain);
        outer->addWidget(boxes[i]);
    }
    plain->setFixedSize(clock->size());
    for (QLabel* label : {static_cast<QLabel*>(clock), plain}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setText(QStringLiteral("07:45:18"));
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kEventWaitMs));
    EXPECT_EQ(boxes[0]->grab().toImage(), boxes[1]->grab().toImage()) << "the clock looks as a plain label";

    PaintedRegions boxPaints;
    PaintedRegions windowPaints;
    PaintedRegions clockPaints;
    boxes[0]->installEventFilter(&boxPaints);
    window.installEventFilter(&windowPaints);
    clock->installEventFilter(&clockPaints);
    for (const char* reading : {"07:45:19", "07:46:00", "12:00:00"}) {
        clockPaints.Count = boxPaints.Count = windowPaints.Count = 0;
        clock->ShowReading(QLatin1String(reading));
        plain->setText(QLatin1String(reading));
        ASSERT_TRUE(QTest::qWaitFor([&] { return clockPaints.Count > 0; }, kEventWaitMs)) << reading;
        EXPECT_EQ(boxPaints.Count, 0) << reading;
        // The plain label's box is painted with the window behind it; the clock's is not.
        EXPECT_FALSE(windowPaints.Last.intersects(boxes[0]->geometry())) << reading;
        EXPECT_EQ(boxes[0]->grab().toImage(), boxes[1]->grab().toImage()) << reading;
    }
    // A box of another size or colour shows under the clock at the next reading.
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::darkCyan);
    window.setPalette(palette);
    for (QGroupBox* box : boxes)
        box->setMinimumWidth(box->width() + 40);
    QApplication::processEvents();
    clock->ShowReading(QStringLiteral("12:00:01"));
    plain->setText(QStringLiteral("12:00:01"));
    EXPECT_EQ(boxes[0]->grab().toImage(), boxes[1]->grab().toImage()) << "after the box changed";
}

TEST(FieldTextFitTest, ALongNameShowsWholeInASmallerFontAndAShortOneKeepsTheFont) {
    TestEnvironment env;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    field->setReadOnly(true);
    layout->addWidget(field);
    field->setFixedWidth(QFontMetricsF(window.font()).horizontalAdvance(QStringLiteral("Fed. Rep. of Germ")) + 12);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kEventWaitMs));
    const qreal base = window.font().pointSizeF();
    for (const char* name : {"Fed. Rep. of Germany", "Australia, New South Wales (NSW)"}) {
        field->setText(QLatin1String(name));
        FieldTextFit::ShrinkToFit(*field);
        EXPECT_LT(field->font().pointSizeF(), base) << name;
        EXPECT_GE(field->font().pointSizeF(), base * 0.7) << name;
        EXPECT_EQ(field->toolTip(), QLatin1String(name));
    }
    field->setText(QStringLiteral("Japan"));
    FieldTextFit::ShrinkToFit(*field);
    EXPECT_EQ(field->font().pointSizeF(), base);
    EXPECT_TRUE(field->toolTip().isEmpty());
}

} // namespace
