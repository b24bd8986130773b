/*
 * Adds menu actions for the country map, gray line, weather, propagation forecast and log folder,
 * and makes each window when it is first needed. The map, weather and gray line windows are kept
 * for reuse, while the forecast window is deleted on closing. The main window is their parent and
 * so owns them. The map also follows the entry panel's prefix, and a weather fetch can run without
 * the user having opened its window.
 */
#include "app/AuxiliaryWindows.h"

#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/NewQsoPanel.h"
#include "app/TfmCountryMap.h"
#include "app/TfmGrayLine.h"

#include "platform/DataFolder.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QUrl>

AuxiliaryWindows::AuxiliaryWindows(QMainWindow& window, MainWindowHost& host, MainWindowControls& controls)
    : QObject(&window), GrayLineUrl(QString::fromLatin1(TfmGrayLine::DefaultUrl)), window_(window),
      host_(host), controls_(controls) {
    Toshowcountrymap.setObjectName(QStringLiteral("Toshowcountrymap"));
    Toshowcountrymap.setText(QStringLiteral("To show country map"));
    GrayLine1.setObjectName(QStringLiteral("GrayLine1"));
    GrayLine1.setText(QStringLiteral("GrayLine"));
    AccuWeather1.setObjectName(QStringLiteral("AccuWeather1"));
    AccuWeather1.setText(QStringLiteral("AccuWeather"));
    Pognoz1.setObjectName(QStringLiteral("Pognoz1"));
    Pognoz1.setText(QStringLiteral("Wave-propagation forecast"));
    // The menus are found by object name; without a match the action still exists and is
    // connected, but appears in no menu.
    if (auto* view = window.menuBar()->findChild<QMenu*>(QStringLiteral("View1"))) {
        view->addSeparator();
        view->addActions({&Toshowcountrymap, &GrayLine1, &AccuWeather1, &Pognoz1});
    }
    Openfolder1.setObjectName(QStringLiteral("Openfolder1"));
    Openfolder1.setText(QStringLiteral("Open a log folder"));
    if (auto* tools = window.menuBar()->findChild<QMenu*>(QStringLiteral("Tools1"))) {
        tools->addAction(&Openfolder1);
        tools->menuAction()->setVisible(true); // hidden while the window had nothing to put in it
    }
    connect(&Openfolder1, &QAction::triggered, this, &AuxiliaryWindows::Openfolder1Click);
    connect(&Toshowcountrymap, &QAction::triggered, this, &AuxiliaryWindows::ToshowcountrymapExecute);
    connect(&GrayLine1, &QAction::triggered, this, &AuxiliaryWindows::GrayLine1Click);
    connect(&AccuWeather1, &QAction::triggered, this, &AuxiliaryWindows::AccuWeather1Click);
    connect(&Pognoz1, &QAction::triggered, this, &AuxiliaryWindows::Pognoz1Click);
    // The prefixes the analysis shows pick the picture.
    connect(&controls.NewQSOPanel->mMainPrefix, &QLineEdit::textChanged, this, [this] { ShowCountryMap(); });
}

void AuxiliaryWindows::ToshowcountrymapExecute() {
    if (!countryMap_)
        countryMap_ = new TfmCountryMap(&window_);
    // Filled before it is shown, because prefix changes made before the map existed were not
    // passed on to it.
    ShowCountryMap();
    countryMap_->show();
    countryMap_->raise();
}

void AuxiliaryWindows::ShowCountryMap() {
    // Runs at each change of the main prefix, so it does nothing until the user has asked for the
    // map once. Both prefixes are read from the panel at that moment.
    if (countryMap_)
        countryMap_->ShowFor(controls_.NewQSOPanel->mMainPrefix.text(),
                             controls_.NewQSOPanel->mDxPrefix.text());
}

TfmAccuWeather& AuxiliaryWindows::WeatherWindow() {
    if (!weather_) {
        weather_ = new TfmAccuWeather(host_.FormStorage1(), DataFolder::Path(), &window_);
        // Connected only where the window is made, so one fetch gives at most one WeatherReplaced
        // however often the window is asked for. A fetch that replaced nothing stays silent.
        connect(weather_.data(), &TfmAccuWeather::FetchFinished, this, [this](bool replaced) {
            if (replaced)
                emit WeatherReplaced();
        });
    }
    return *weather_;
}

void AuxiliaryWindows::AccuWeather1Click() {
    TfmAccuWeather& weather = WeatherWindow();
    weather.show();
    weather.raise();
}

void AuxiliaryWindows::RefreshWeather() {
    // Read before WeatherWindow, which may create the window. A window the user has open must stay
    // open after the fetch.
    const bool shown = weather_ && weather_->isVisible();
    TfmAccuWeather& weather = WeatherWindow();
    if (!shown)
        // A window made only for this fetch goes when the answer is in.
        connect(&weather, &TfmAccuWeather::FetchFinished, &weather, &QWidget::close, Qt::SingleShotConnection);
    weather.GetForecast();
}

void AuxiliaryWindows::Pognoz1Click() {
    // A second request while the forecast window exists changes nothing.
    if (prognoz_)
        return;
    prognoz_ = new TfmPrognoz(host_.FormStorage1(), DataFolder::Path(), &window_);
    prognoz_->setAttribute(Qt::WA_DeleteOnClose);
    // Set before show, since Qt applies a change of modality to a visible window only after it is
    // hidden and shown again.
    prognoz_->setWindowModality(Qt::ApplicationModal);
    prognoz_->show();
}

void AuxiliaryWindows::GrayLine1Click() {
    if (!grayLine_) {
        grayLine_ = new TfmGrayLine(&window_);
        // Without any picture yet the window waits for the first good download.
        connect(grayLine_.data(), &TfmGrayLine::DownloadHandled, grayLine_.data(), [this](bool replaced) {
            if (replaced && grayLine_)
                grayLine_->show();
        });
    }
    // Runs at each click, so an existing window gets a refresh too. True shows the window at once;
    // after false it is left to the handler above, which shows it when a download has replaced the
    // picture.
    if (grayLine_->Refresh(GrayLineUrl))
        grayLine_->show();
}

void AuxiliaryWindows::Openfolder1Click() {
    // This form is only for the message; the URL is built from the plain path.
    const QString folder = QDir::toNativeSeparators(DataFolder::Path());
    // Without a file manager the desktop opens nothing: the user is told where the folder is.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(DataFolder::Path())))
        host_.Dialogs().ShowMessage(
            QStringLiteral("No file manager could open the log folder (install one, e.g. with xdg-utils). The folder is:\n") +
            folder);
}
