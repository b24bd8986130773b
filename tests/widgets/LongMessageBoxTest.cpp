#include "widgets/LongMessageBox.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

TEST(LongMessageBox, AListOfManyLinesKeepsTheBoxAndItsOkOnTheScreen) {
    QStringList lines{QStringLiteral("60 QSO(s) were not printed and stay queued (Q):"), QString()};
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("DL%1AB 2024-03-01 14.025 CW: no QSL manager address").arg(i) << QString();
    const QString text = lines.join(QLatin1Char('\n'));

    const LongMessageBox::Parts parts = LongMessageBox::Split(text);
    EXPECT_EQ(parts.Details, text) << "the whole list is kept in the details";
    EXPECT_EQ(parts.Shown.count(QLatin1Char('\n')), LongMessageBox::ShownLines + 1);
    EXPECT_TRUE(parts.Shown.startsWith(lines[0]));
    const LongMessageBox::Parts shortText = LongMessageBox::Split(QStringLiteral("one\ntwo"));
    EXPECT_EQ(shortText.Shown, "one\ntwo");
    EXPECT_TRUE(shortText.Details.isEmpty());

    QMessageBox box(QMessageBox::Warning, QStringLiteral("Vornik"), QString(), QMessageBox::Ok);
    LongMessageBox::SetText(box, text);
    box.show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(box.sizeHint().height(), screen.height());
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
}
