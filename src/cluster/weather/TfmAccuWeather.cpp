#include "cluster/weather/TfmAccuWeather.h"

#include "widgets/FormStorage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QNetworkReply>
#include <QPixmap>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kWeatherStore = QStringLiteral("TfmEditNewQso");
const QString kDefaultWx = QStringLiteral("-8 C  Mostly Cloudy");
const QString kDefaultHost = QStringLiteral("http://vwidget.accuweather.com");
const QString kWeatherPage = QStringLiteral("/widget/vista4/weather_data_v2.asp?location=");
const QString kCityPage = QStringLiteral("/widget/vista4/locate_city.asp?location=");
const QString kDefaultLocation = QStringLiteral("EUR|RU|RS052|MOSCOW|");
const QString kDefaultState = QStringLiteral("Moscow");

// An answer counts only when it came whole with status 200.
std::optional<QByteArray> Body(QNetworkReply* reply) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200)
        return std::nullopt;
    return reply->readAll();
}

QString StoredPlace(const FormStorage& storage) {
    return storage.ReadValue(kWeatherStore, QStringLiteral("WeatherState"), kDefaultState).toString();
}

} // namespace

TfmAccuWeather::TfmAccuWeather(FormStorage& storage, QString programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), storage_(storage),
      programFolder_(std::move(programFolder)) {
    setObjectName(QStringLiteral("fmAccuWeather"));
    setWindowTitle(QStringLiteral("AccuWeather"));
    setAttribute(Qt::WA_DeleteOnClose);
    Image1.setObjectName(QStringLiteral("Image1"));
    Location.setObjectName(QStringLiteral("Location"));
    WeatherWX.setObjectName(QStringLiteral("WeatherWX"));
    Macro.setText(QStringLiteral("Creates a macro <WX>"));
    RzURLLabel1.setObjectName(QStringLiteral("RzURLLabel1"));
    RzURLLabel1.setOpenExternalLinks(true);
    Problem.setWordWrap(true);
    RzBitBtn1.setObjectName(QStringLiteral("RzBitBtn1"));
    RzBitBtn1.setText(QStringLiteral("Location"));
    RzBitBtn2.setObjectName(QStringLiteral("RzBitBtn2"));
    RzBitBtn2.setText(QStringLiteral("Get forecast"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(&Image1, 0, 0, 3, 1);
    layout->addWidget(&Location, 0, 1);
    layout->addWidget(&WeatherWX, 1, 1);
    layout->addWidget(&Macro, 2, 1);
    layout->addWidget(&RzURLLabel1, 3, 0, 1, 2);
    layout->addWidget(&Problem, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(&RzBitBtn1);
    buttons->addWidget(&RzBitBtn2);
    layout->addLayout(buttons, 5, 0, 1, 2);
    connect(&RzBitBtn2, &QPushButton::clicked, this, &TfmAccuWeather::GetForecast);
    connect(&RzBitBtn1, &QPushButton::clicked, this, &TfmAccuWeather::ChooseLocation);
    ShowStored();
}

QString TfmAccuWeather::WeatherText(const FormStorage& storage) {
    return storage.ReadValue(kWeatherStore, QStringLiteral("WeatherWX"), kDefaultWx).toString();
}

QString TfmAccuWeather::ForecastHint(const FormStorage& storage) {
    return WeatherText(storage) + QStringLiteral(" (") + StoredPlace(storage) + QLatin1Char(')');
}

void TfmAccuWeather::ShowStored() {
    Location.setText(StoredPlace(storage_));
    WeatherWX.setText(WeatherText(storage_));
    // A missing picture leaves the image empty.
    Image1.setPixmap(QPixmap(storage_.ReadValue(kWeatherStore, QStringLiteral("WeatherIcon"), QString()).toString()));
}

void TfmAccuWeather::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        GetForecast();
}

void TfmAccuWeather::GetForecast() {
    const QString address =
        storage_.ReadValue(kWeatherStore, QStringLiteral("WeatherURL"), kDefaultHost + kWeatherPage).toString() +
        storage_.ReadValue(kWeatherStore, QStringLiteral("WeatherLocation"), kDefaultLocation).toString() +
        QStringLiteral("&metric=1");
    QNetworkReply* reply = network_.get(QNetworkRequest(QUrl(address)));
    connect(reply, &QNetworkReply::finished, this, [this, reply] { TakeAnswer(reply); });
}

void TfmAccuWeather::TakeAnswer(QNetworkReply* reply) {
    reply->deleteLater();
    const std::optional<QByteArray> body = Body(reply);
    const std::optional<WeatherAnswer::Report> report = body ? WeatherAnswer::ParseWeather(*body) : std::nullopt;
    if (!report) {
        Problem.setText(body ? QStringLiteral("The weather service's answer holds no weather; the last one is kept.")
                             : QStringLiteral("The weather service could not be reached (%1); the last weather "
                                              "is kept.")
                                   .arg(reply->errorString()));
        emit FetchFinished(false);
        return;
    }
    Problem.clear();
    storage_.SaveValue(kWeatherStore, QStringLiteral("WeatherState"), report->State);
    storage_.SaveValue(kWeatherStore, QStringLiteral("WeatherWX"), report->Wx);
    storage_.SaveValue(kWeatherStore, QStringLiteral("WeatherIcon"),
                       programFolder_ + QStringLiteral("icons/w0") + report->IconCode + QStringLiteral(".bmp"));
    RzURLLabel1.setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(report->Url.toHtmlEscaped()));
    ShowStored();
    emit FetchFinished(true);
}

QString TfmAccuWeather::CitySearchUrl(const QString& place) const {
    const QUrl weather(storage_.ReadValue(kWeatherStore, QStringLiteral("WeatherURL"), kDefaultHost + kWeatherPage)
                           .toString());
    return weather.adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString() + kCityPage +
           QString::fromLatin1(QUrl::toPercentEncoding(place));
}

void TfmAccuWeather::ChooseLocation() {
    TfmSetupAccuWeather setup(CitySearchUrl({}), network_, this);
    setup.location.setText(storage_.ReadValue(kWeatherStore, QStringLiteral("WeatherLocation"), kDefaultLocation)
                               .toString());
    if (setup.exec() != QDialog::Accepted)
        return;
    storage_.SaveValue(kWeatherStore, QStringLiteral("WeatherLocation"), setup.location.text());
    GetForecast();
}

TfmSetupAccuWeather::TfmSetupAccuWeather(QString searchUrl, QNetworkAccessManager& network, QWidget* parent)
    : QDialog(parent), searchUrl_(std::move(searchUrl)), network_(network) {
    setObjectName(QStringLiteral("fmSetupAccuWeather"));
    setWindowTitle(QStringLiteral("Setup AccuWeather"));
    location.setObjectName(QStringLiteral("location"));
    location.setPlaceholderText(QStringLiteral("Chelyabinsk, Russia"));
    RzBitBtn1.setText(QStringLiteral("Search"));
    Ok.setText(QStringLiteral("OK"));
    Close.setText(QStringLiteral("Close"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter your location below"), this));
    auto* search = new QHBoxLayout;
    search->addWidget(&location);
    search->addWidget(&RzBitBtn1);
    layout->addLayout(search);
    layout->addWidget(&ListBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&Ok);
    buttons->addWidget(&Close);
    layout->addLayout(buttons);
    connect(&RzBitBtn1, &QPushButton::clicked, this, &TfmSetupAccuWeather::Search);
    connect(&Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(&Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(&ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        const int row = ListBox1.currentRow();
        if (row >= 0 && row < cities_.size())
            location.setText(cities_[row].Location);
    });
}

void TfmSetupAccuWeather::Search() {
    QNetworkReply* reply =
        network_.get(QNetworkRequest(QUrl(searchUrl_ + QString::fromLatin1(QUrl::toPercentEncoding(location.text())))));
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const std::optional<QByteArray> body = Body(reply);
        cities_ = body ? WeatherAnswer::ParseCityList(*body) : QList<WeatherAnswer::City>();
        ListBox1.clear();
        for (const WeatherAnswer::City& city : cities_)
            ListBox1.addItem(city.Name);
        emit SearchFinished();
    });
}
