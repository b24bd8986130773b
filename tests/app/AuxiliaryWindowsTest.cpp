// The country-map and grey-line windows, the colours and skins, and the about
// box of the main window.

#include "app/AuxiliaryWindows.h"
#include "app/CountryMapFiles.h"
#include "app/NewQsoPanel.h"
#include "app/SkinManager.h"
#include "app/TAboutBox.h"
#include "app/TfmCountryMap.h"
#include "app/TfmEditNewQso.h"
#include "app/TfmGrayLine.h"
#include "app/WindowColors.h"
#include "core/StepPlaces.h"
#include "core/StepRegistry.h"
#include "logbook/grid/LogGridView.h"
#include "platform/DataFolder.h"
#include "widgets/ColorRef.h"

#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {

QByteArray PngBytes(const QColor& color) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Serves one fixed body for every request on 127.0.0.1.
class OneFileServer {
public:
    explicit OneFileServer(QByteArray body) : body_(std::move(body)) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body_.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body_);
                    socket->disconnectFromHost();
                });
        });
    }
    QString Url() const {
        return QStringLiteral("http://127.0.0.1:%1/solarmap.php").arg(server_.serverPort());
    }

private:
    QByteArray body_;
    QTcpServer server_;
};

class AuxiliaryWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DataFolder::EnsureSeeded());
        MainWindowServices services;
        services.Dialogs = &dialogs_;
        services.RunAfterExit = [this](const QString&, const QStringList&) {
            ++restarts_;
            return true;
        };
        window_ = std::make_unique<TfmEditNewQso>(services);
    }
    void TearDown() override {
        window_.reset();
        qApp->setStyleSheet(QString());
    }

    // Shown without the deferred start-up, which needs a data module.
    void Show() {
        window_->show();
        window_->StartTimer.stop();
    }

    void WriteMap(const QString& name) {
        QDir().mkpath(env_.Home() + "maps");
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(env_.Home() + "maps/" + name));
    }

    TestEnvironment env_;
    ScriptedDialogs dialogs_;
    int restarts_ = 0;
    std::unique_ptr<TfmEditNewQso> window_;
};

} // namespace

TEST(CountryMapFiles, NamesFromPrefixes) {
    const QStringList present = {"maps\\ua.jpg", "maps\\3y_b.gif"};
    const auto exists = [&present](const QString& name) {
        return present.contains(name) ? "/x/" + name : QString();
    };
    CountryMapFiles::Choice choice = CountryMapFiles::Find("UA9", "UA", exists);
    EXPECT_EQ(choice.Caption, " file: maps\\ua.jpg");
    EXPECT_EQ(choice.Label, "or ..\\maps\\ua9.gif(.jpg)");
    EXPECT_EQ(choice.PicturePath, "/x/maps\\ua.jpg");
    choice = CountryMapFiles::Find(" 3Y/B ", "3Y", exists);
    EXPECT_EQ(choice.Caption, " file: maps\\3y_b.gif") << "'/' becomes '_', lower case";
    EXPECT_TRUE(choice.Label.isEmpty());
    choice = CountryMapFiles::Find("DL", "DL", exists);
    EXPECT_TRUE(choice.PicturePath.isEmpty());
    EXPECT_EQ(choice.Label, "..\\maps\\dl.gif(.jpg)") << "equal prefixes name one file";
    choice = CountryMapFiles::Find("W1", "K", exists);
    EXPECT_EQ(choice.Label, "..\\maps\\w1.gif(.jpg)\r\nor ..\\maps\\k.gif(.jpg)");
    // Only letters, digits and '_' make a name: nothing is looked for outside the folder.
    for (const char* prefix : {"../../etc/passwd", "UA.9", "a b", "", "D\\L"})
        EXPECT_TRUE(CountryMapFiles::BaseName(prefix).isEmpty()) << prefix;
}

TEST_F(AuxiliaryWindowsTest, CountryMapShowsThePictureOfTheEnteredCall) {
    WriteMap("UA.JPG"); // outside files are found whatever their case
    AuxiliaryWindows windows(*window_, *window_, *window_);
    window_->NewQSOPanel->mMainPrefix.setText("UA9");
    window_->NewQSOPanel->mDxPrefix.setText("UA");
    windows.Toshowcountrymap.trigger();
    TfmCountryMap* map = windows.CountryMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->windowTitle(), " file: maps\\ua.jpg");
    EXPECT_FALSE(map->Image->pixmap().isNull());
    EXPECT_EQ(map->Label1->text(), "or ..\\maps\\ua9.gif(.jpg)");
    window_->NewQSOPanel->mMainPrefix.setText("DL");
    window_->NewQSOPanel->mDxPrefix.setText("DL");
    windows.ShowCountryMap();
    EXPECT_TRUE(map->Image->isHidden());
    EXPECT_EQ(map->Label1->text(), "..\\maps\\dl.gif(.jpg)");
    map->close();
}

TEST_F(AuxiliaryWindowsTest, GreyLinePictureIsReplacedOnlyByAnImage) {
    AuxiliaryWindows windows(*window_, *window_, *window_);
    OneFileServer picture(PngBytes(Qt::blue));
    windows.GrayLineUrl = picture.Url();
    windows.GrayLine1.trigger();
    TfmGrayLine* gray = windows.GrayLine();
    ASSERT_NE(gray, nullptr);
    EXPECT_FALSE(gray->isVisible()) << "nothing to show before the first download";
    QSignalSpy handled(gray, &TfmGrayLine::DownloadHandled);
    ASSERT_TRUE(handled.wait(kEventWaitMs));
    EXPECT_TRUE(handled[0][0].toBool());
    EXPECT_TRUE(gray->isVisible());
    EXPECT_EQ(QImage(TfmGrayLine::PicturePath()).pixelColor(0, 0), QColor(Qt::blue));

    // An error page is no picture: the kept one stays and is shown.
    OneFileServer errorPage("<html>Service unavailable</html>");
    windows.GrayLineUrl = errorPage.Url();
    windows.GrayLine1.trigger();
    ASSERT_TRUE(handled.wait(kEventWaitMs));
    EXPECT_FALSE(handled[1][0].toBool());
    EXPECT_EQ(QImage(TfmGrayLine::PicturePath()).pixelColor(0, 0), QColor(Qt::blue));
    gray->close();
}

// A desktop without any file manager (none on the search path) opens nothing: a box says where the folder is.
TEST_F(AuxiliaryWindowsTest, OpenALogFolderWithoutAFileManagerSaysWhereTheFolderIs) {
    AuxiliaryWindows windows(*window_, *window_, *window_);
    QTemporaryDir noPrograms;
    ASSERT_TRUE(noPrograms.isValid());
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", noPrograms.path().toLocal8Bit());
    windows.Openfolder1.trigger();
    qputenv("PATH", path);
    ASSERT_EQ(dialogs_.shown.size(), 1);
    EXPECT_TRUE(dialogs_.shown.front().contains("No file manager")) << dialogs_.shown.front().toStdString();
    EXPECT_TRUE(dialogs_.shown.front().endsWith(QDir::toNativeSeparators(DataFolder::Path())))
        << dialogs_.shown.front().toStdString();
}

TEST_F(AuxiliaryWindowsTest, ForecastOpensModallyOnceFromTheViewMenuWithTheKeptBulletins) {
    QFile report(env_.Home() + "wwv.txt");
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write(":Issued: 2024 Mar 05 0305 UTC\nSolar flux 131 and estimated planetary A-index 12.\n");
    report.close();
    AuxiliaryWindows windows(*window_, *window_, *window_);
    Show();
    auto* view = window_->menuBar()->findChild<QMenu*>("View1");
    ASSERT_NE(view, nullptr);
    QAction* item = nullptr;
    for (QAction* action : view->actions())
        if (action->text() == "Wave-propagation forecast")
            item = action;
    ASSERT_NE(item, nullptr);
    item->trigger();
    QPointer<TfmPrognoz> forecast = windows.Prognoz();
    ASSERT_NE(forecast, nullptr);
    EXPECT_TRUE(forecast->isVisible());
    EXPECT_TRUE(forecast->isModal());
    EXPECT_EQ(forecast->windowTitle(), "Wave-propagation forecast");
    EXPECT_EQ(forecast->_Findex.value(), 131);
    EXPECT_EQ(forecast->InfoLabel.text(), " 2024 Mar 05 0305 UTC");
    item->trigger();
    EXPECT_EQ(windows.Prognoz(), forecast.data()) << "one window at a time";
    forecast->close();
    QTRY_VERIFY_WITH_TIMEOUT(forecast.isNull(), 10000);
}

TEST(SkinManager, ShippedSkinsAndTheirColours) {
    TestEnvironment env;
    ASSERT_TRUE(DataFolder::EnsureSeeded());
    SkinManager skins(DataFolder::Path() + "Skins");
    EXPECT_TRUE(skins.SkinNames().contains(SkinManager::DefaultSkin));
    EXPECT_EQ(skins.SkinName(), SkinManager::DefaultSkin);
    EXPECT_EQ(skins.GlobalColor(), QColor("#e8eef5"));
    EXPECT_EQ(skins.EditTextColor(), QColor("#102040"));
    ASSERT_TRUE(skins.SetSkinName("Sand"));
    EXPECT_EQ(skins.EditTextColor(), QColor(Qt::magenta)) << "no edit-text colour: fuchsia";
    EXPECT_FALSE(skins.SetSkinName("../Sand"));
    EXPECT_FALSE(skins.SetSkinName("No such skin"));
    EXPECT_EQ(skins.SkinName(), "Sand");
    skins.SetActive(true);
    EXPECT_EQ(qApp->styleSheet(), skins.StyleSheet());
    skins.SetActive(false);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST_F(AuxiliaryWindowsTest, LogBackgroundSpreadsAndPersists) {
    StepRegistry steps;
    WindowColors colors(*window_, *window_, *window_, *window_, *window_, steps);
    colors.ChooseColor = [](const QColor&) { return std::optional<QColor>(QColor(200, 220, 240)); };
    colors.GridBkgndColor.trigger();
    const QColor header = window_->palette().color(QPalette::Window);
    for (QTableView* grid : {static_cast<QTableView*>(window_->DBGrid1), window_->DBGrid2}) {
        EXPECT_EQ(grid->palette().color(QPalette::Base), QColor(200, 220, 240));
        EXPECT_EQ(grid->palette().color(QPalette::Button), header) << "headers keep the window's colour";
    }
    // A cancelled dialog changes nothing.
    colors.ChooseColor = [](const QColor&) { return std::optional<QColor>(); };
    colors.GridBkgndColor.trigger();
    EXPECT_EQ(window_->DBGrid1->palette().color(QPalette::Base), QColor(200, 220, 240));

    // The colour stored at exit comes back through the start-up step.
    window_->FormStorage1().SaveValue("TfmEditNewQso", "WindowColor", ColorRefFromColor(QColor(10, 20, 30)));
    steps.Run(StartupPlace::WindowColor);
    EXPECT_EQ(window_->DBGrid2->palette().color(QPalette::Base), QColor(10, 20, 30));

    colors.ChooseColor = [](const QColor&) { return std::optional<QColor>(QColor(Qt::darkGreen)); };
    colors.Territirifontcolor1.trigger();
    EXPECT_EQ(window_->NewQSOPanel->Distance.palette().color(QPalette::Text), QColor(Qt::darkGreen));
    EXPECT_EQ(ColorFromColorRef(
                  window_->FormStorage1().ReadValue("TfmEditNewQso", "Territory.FontColor", 0).toInt()),
              QColor(Qt::darkGreen));
}

TEST_F(AuxiliaryWindowsTest, SwitchingSkinsRestartsTheProgram) {
    StepRegistry steps;
    WindowColors colors(*window_, *window_, *window_, *window_, *window_, steps);
    Show();
    EXPECT_FALSE(colors.SelectSkin1.isEnabled()) << "only with skins on";
    colors.UsetheSkins1.trigger();
    EXPECT_TRUE(colors.Skins().Active());
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(window_->DBGrid1->palette().color(QPalette::Text), QColor("#102040"));
    EXPECT_EQ(restarts_, 1);
    EXPECT_TRUE(window_->FormStorage1().ReadValue("TfmEditNewQso", "UsetheSkins1_Checked", false).toBool());

    colors.ChooseSkin = [](const QStringList& skins, const QString&) {
        EXPECT_TRUE(skins.contains("Night"));
        return std::optional<QString>("Night");
    };
    colors.SelectSkin1.trigger();
    EXPECT_EQ(window_->FormStorage1().ReadValue("TfmEditNewQso", "SkinName", QString()).toString(), "Night");
    EXPECT_EQ(window_->DBGrid1->palette().color(QPalette::Base), QColor("#2b2f36"));
}

TEST_F(AuxiliaryWindowsTest, AboutBoxOpensBesideTheWindowInItsColour) {
    window_->move(100, 50);
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, QColor(1, 2, 3));
    window_->setPalette(palette);
    QPoint at;
    QColor color;
    dialogs_.modal = [&](QDialog& dialog) {
        at = dialog.pos();
        color = dialog.palette().color(QPalette::Window);
        EXPECT_NE(dynamic_cast<TAboutBox*>(&dialog), nullptr);
        return int(QDialog::Accepted);
    };
    window_->AboutClick();
    EXPECT_EQ(at, QPoint(110, 60));
    EXPECT_EQ(color, QColor(1, 2, 3));
}
