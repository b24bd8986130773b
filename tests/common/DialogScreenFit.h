#pragma once

#include "widgets/WindowPlacement.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>

// Where window lies with the title bar the window system adds around it.
inline QRect FramedGeometry(const QWidget& window) {
    return window.geometry().marginsAdded(WindowPlacement::FrameOf(window));
}

// A dialog on the free areas of common screens (1280x720 and up, one under a
// panel): its frame lies on the area, its buttons inside it, and its fields
// all in sight where the area has room for the dialog, else never squeezed
// below their smallest but scrolled. natural: the
// dialog's size before a screen cut it.
inline void ExpectFitsCommonScreens(QDialog& dialog, const QSize& natural, const QScrollArea& scroll,
                                    const QList<QAbstractButton*>& buttons) {
    const QRect areas[] = {QRect(0, 0, 1280, 720), QRect(0, 27, 1366, 741), QRect(0, 0, 1280, 800),
                           QRect(0, 0, 1600, 1000), QRect(0, 0, 1920, 1200)};
    for (const QRect& area : areas) {
        const std::string what = QStringLiteral("%1x%2").arg(area.width()).arg(area.height()).toStdString();
        dialog.resize(natural);
        dialog.move(area.topLeft());
        WindowPlacement::FitInto(dialog, area);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect frame(dialog.pos(), dialog.size().grownBy(WindowPlacement::FrameOf(dialog)));
        EXPECT_TRUE(area.contains(frame)) << what;
        for (const QAbstractButton* button : buttons)
            EXPECT_TRUE(dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint()), button->size())))
                << what << " " << button->text().toStdString();
        const bool tallEnough = frame.height() >= natural.height() + WindowPlacement::FrameOf(dialog).top();
        const bool scrolls = scroll.verticalScrollBar()->maximum() > 0;
        if (tallEnough) {
            EXPECT_FALSE(scrolls) << what << ": all fields in sight";
        }
        // Lower, fields that can give way (a text box) do, down to their smallest; the rest scrolls.
        const QWidget* fields = scroll.widget();
        EXPECT_TRUE(scrolls || fields->height() >= fields->minimumSizeHint().height()) << what;
        EXPECT_GE(fields->height(), fields->minimumSizeHint().height()) << what << ": no field squeezed";
    }
    dialog.resize(natural);
}
