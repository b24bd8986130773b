#include "app/MessageBoxDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// tqsl's output of a rejected upload, or a long list, fills an error box as
// much as a warning: every kind of message keeps its OK on the screen.
TEST(MessageBoxDialogs, EveryKindOfMessageKeepsALongTextOnTheScreen) {
    QStringList lines;
    for (int i = 0; i < 90; ++i)
        lines << QStringLiteral("03:52:19 PM: Warning: QSO %1 has no station location").arg(i);
    const QString text = lines.join(QLatin1Char('\n'));
    QWidget parent;
    MessageBoxDialogs dialogs(&parent);
    const struct {
        const char* Kind;
        std::function<void()> Show;
    } kinds[] = {
        {"message", [&] { dialogs.ShowMessage(text); }},
        {"warning", [&] { dialogs.ShowWarning(text); }},
        {"error", [&] { dialogs.ShowError(text); }},
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.Kind);
        int height = -1;
        QString details;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            height = box->sizeHint().height();
            details = box->detailedText();
            box->accept();
        });
        kind.Show();
        EXPECT_GT(height, 0) << "no box was shown";
        EXPECT_LE(height, screen.height());
        EXPECT_EQ(details, text) << "the whole text stays readable in the details";
    }
}

} // namespace
