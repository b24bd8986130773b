#pragma once

#include "cluster/weather/WeatherAnswer.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QWidget>

class FormStorage;
class QNetworkReply;

// "AccuWeather": the weather of the operator's place, fetched whenever the
// window shows. Only a complete answer replaces the stored "WeatherWX",
// "WeatherIcon" and "WeatherState"; a failure keeps them and says why.
class TfmAccuWeather : public QWidget {
    Q_OBJECT
public:
    // programFolder: where the pictures icons/w0<code>.bmp are.
    TfmAccuWeather(FormStorage& storage, QString programFolder, QWidget* parent = nullptr);

    QLabel Image1;
    QLabel Location;
    QLabel WeatherWX;
    QLabel Macro; // "Creates a macro <WX>"
    QLabel RzURLLabel1;
    QLabel Problem; // why the last fetch changed nothing
    QPushButton RzBitBtn1; // "Location"
    QPushButton RzBitBtn2; // "Get forecast"

    void GetForecast();
    // The text of the "<WX>" macro: the last stored weather.
    static QString WeatherText(const FormStorage& storage);
    // The hint of the digital-mode window's "Get forecast": the weather and its place.
    static QString ForecastHint(const FormStorage& storage);
    // The request address of a search for the place's location code.
    QString CitySearchUrl(const QString& place) const;

signals:
    // A fetch ended: true when the stored weather was replaced.
    void FetchFinished(bool replaced);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowStored();
    void TakeAnswer(QNetworkReply* reply);
    void ChooseLocation();

    FormStorage& storage_;
    QString programFolder_;
    QNetworkAccessManager network_;
};

// "Setup AccuWeather": finds the service's location code of a place.
class TfmSetupAccuWeather : public QDialog {
    Q_OBJECT
public:
    TfmSetupAccuWeather(QString searchUrl, QNetworkAccessManager& network, QWidget* parent = nullptr);

    QLineEdit location;
    QPushButton RzBitBtn1; // search
    QListWidget ListBox1;
    QPushButton Ok;
    QPushButton Close;

    void Search();

signals:
    void SearchFinished();

private:
    QString searchUrl_;
    QNetworkAccessManager& network_;
    QList<WeatherAnswer::City> cities_;
};
