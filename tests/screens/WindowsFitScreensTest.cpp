// Every window the main menus open, on the free areas of common screens
// (1280x720 and up): its frame with the title bar lies on the area, and a
// window whose content is larger scrolls it rather than run off the screen.

#include "DialogScreenFit.h"
#include "ProgramFixture.h"
#include "app/DigitalModeCommands.h"
#include "digimode/ScriptedEngine.h"
#include "widgets/ShownWindowFitter.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkProxy>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <string>

namespace {

// What the walk hands to the browser or the file manager stays here.
class OpenedAddresses : public QObject {
    Q_OBJECT
public:
    OpenedAddresses() {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    ~OpenedAddresses() override {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

public slots:
    void Open(const QUrl&) {}

private:
    static constexpr const char* kSchemes[] = {"http", "https", "file", "mailto", "ftp"};
};

// Items that end the program, or start it again.
const char* const kNotWalked[] = {"Close1", "CompactandRepairDatabase1"};

class WindowsFitScreensTest : public ProgramFixture {
protected:
    // Every item of the main menus and their submenus that the user can choose.
    QList<QAction*> Items() const {
        QList<QAction*> items;
        std::function<void(const QMenu&)> walk = [&](const QMenu& menu) {
            for (QAction* action : menu.actions()) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                if (action->menu())
                    walk(*action->menu());
                else
                    items << action;
            }
        };
        for (QAction* top : window_->menuBar()->actions())
            if (top->menu() && top->isVisible())
                walk(*top->menu());
        return items;
    }

    void ExpectOnArea(const QWidget& window, const QRect& area, const QString& item) {
        EXPECT_TRUE(area.contains(FramedGeometry(window)))
            << item.toStdString() << ": " << window.metaObject()->className() << " at "
            << FramedGeometry(window).x() << "," << FramedGeometry(window).y() << " " << FramedGeometry(window).width() << "x"
            << FramedGeometry(window).height() << ", smallest " << window.minimumSizeHint().height();
    }
};

} // namespace

TEST_F(WindowsFitScreensTest, EveryWindowTheMenusOpenLiesOnCommonScreens) {
    StartProgram();
    window_->findChild<DigitalModeCommands*>()->CreateEngine = [] { return std::make_unique<ScriptedEngine>(); };
    OpenedAddresses addresses;
    // Nothing the walk is asked is done: no log is cleared, closed or rebuilt.
    dialogs_.unlistedAnswer = false;
    // Whatever the walk starts to reach goes to this machine's own closed port.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
    const QRect areas[] = {QRect(0, 0, 1280, 720), QRect(0, 0, 1280, 800), QRect(0, 0, 1366, 768)};
    for (const QRect& area : areas) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(area.width()).arg(area.height()).toStdString());
        ShownWindowFitter::FitEveryWindow([area](const QWidget&) { return area; });
        window_->Arranger().AvailableArea = [&area] { return area; };
        window_->ArrangeLayout();
        for (QAction* item : Items()) {
            if (std::find_if(std::begin(kNotWalked), std::end(kNotWalked), [item](const char* name) {
                    return item->objectName() == QLatin1String(name);
                }) != std::end(kNotWalked))
                continue;
            if (!item->isEnabled())
                continue;
            const QString what = item->objectName() + QLatin1Char(' ') + item->text();
            // A modal window is checked while it runs, then closed.
            const auto checkModal = [&](QWidget& modal) {
                QCoreApplication::processEvents();
                ExpectOnArea(modal, area, what);
            };
            dialogs_.modal = [&](QDialog& dialog) {
                dialog.show();
                checkModal(dialog);
                dialog.hide();
                return int(QDialog::Rejected);
            };
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    checkModal(*modal);
                    modal->close();
                    if (auto* dialog = qobject_cast<QDialog*>(modal))
                        dialog->reject();
                }
            });
            closer.start(20);
            item->trigger();
            closer.stop();
            dialogs_.modal = nullptr;
            QCoreApplication::processEvents();
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (!widget->isVisible() || (widget != window_.get() && !ShownWindowFitter::IsFitted(*widget)))
                    continue;
                ExpectOnArea(*widget, area, what);
                if (widget != window_.get())
                    widget->hide();
            }
        }
    }
    QNetworkProxy::setApplicationProxy(QNetworkProxy());
}

#include "WindowsFitScreensTest.moc"
