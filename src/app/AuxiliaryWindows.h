#pragma once

#include "app/TfmCountryMap.h"
#include "app/TfmGrayLine.h"
#include "cluster/forecast/TfmPrognoz.h"
#include "cluster/weather/TfmAccuWeather.h"

#include <QAction>
#include <QObject>
#include <QPointer>

class MainWindowHost;
struct MainWindowControls;
class QMainWindow;

// The small windows the View menu opens beside the log: the country map of
// the entered call and the grey-line picture. Each exists once at a time and
// is made again after it was closed; the weather window too. Tools, "Open a log folder" shows the data
// folder in the desktop's file manager, or says where it is when none opens it.
class AuxiliaryWindows : public QObject {
    Q_OBJECT
public:
    explicit AuxiliaryWindows(QMainWindow& window, MainWindowHost& host, MainWindowControls& controls);

    QAction Toshowcountrymap; // "To show country map"
    QAction GrayLine1;        // "GrayLine"
    QAction AccuWeather1;     // "AccuWeather"
    QAction Pognoz1;          // "Wave-propagation forecast"
    QAction Openfolder1;      // "Open a log folder"
    QString GrayLineUrl;

    void ToshowcountrymapExecute();
    // Refreshes the country-map window when it is open.
    void ShowCountryMap();
    void GrayLine1Click();
    void AccuWeather1Click();
    // Fetches the weather anew without leaving a window on screen that was not there.
    void RefreshWeather();
    // Opens the forecast window modally unless it is open.
    void Pognoz1Click();
    void Openfolder1Click();

    TfmCountryMap* CountryMap() const { return countryMap_; }
    TfmGrayLine* GrayLine() const { return grayLine_; }
    TfmAccuWeather* Weather() const { return weather_; }
    TfmPrognoz* Prognoz() const { return prognoz_; }

signals:
    // A fetch of the weather window replaced the stored weather.
    void WeatherReplaced();

private:
    TfmAccuWeather& WeatherWindow();

    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    QPointer<TfmCountryMap> countryMap_;
    QPointer<TfmGrayLine> grayLine_;
    QPointer<TfmAccuWeather> weather_;
    QPointer<TfmPrognoz> prognoz_;
};
