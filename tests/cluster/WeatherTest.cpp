// The weather window: only a complete answer of the service replaces the
// stored weather; error pages, other answers and a refused connection keep it.
#include "ReplayHttpServer.h"
#include "TestEnvironment.h"
#include "cluster/weather/TfmAccuWeather.h"
#include "widgets/FormStorage.h"

#include <QSignalSpy>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

// A complete answer. The failure cases below cut out the wxc element by its exact text, so a
// change to it here must be repeated there; otherwise nothing is replaced and that case turns into
// a good answer.
const QByteArray kWeather = "<?xml version=\"1.0\"?>\n<adc_database>\n"
                            "<units temp=\"C\"\tdist=\"KM\"/>\n"
                            "<local state=\"Moscow\" time=\"10:00 AM\"/>\n"
                            "<currentconditions daylight=\"True\">\n"
                            "  <wxc icon=\"01\" temp=\"5\" text=\"Sunny\"/>\n"
                            "  <url>http://example.invalid/moscow</url>\n"
                            "</currentconditions>\n</adc_database>\n";

const QString kStore = QStringLiteral("TfmEditNewQso");

// Compared as a whole, so a failed fetch that overwrites just one of the three values is noticed.
struct Stored {
    QString wx, icon, state;
    bool operator==(const Stored&) const = default;
};

// A value that was never stored reads as an empty string.
Stored Read(const FormStorage& storage) {
    return {storage.ReadValue(kStore, "WeatherWX", QString()).toString(),
            storage.ReadValue(kStore, "WeatherIcon", QString()).toString(),
            storage.ReadValue(kStore, "WeatherState", QString()).toString()};
}

bool Fetch(TfmAccuWeather& window) {
    // The spy has to exist before the request starts. Its wait() runs the event loop that the
    // network reply needs, for ten seconds at the most.
    QSignalSpy finished(&window, &TfmAccuWeather::FetchFinished);
    window.GetForecast();
    EXPECT_TRUE(finished.wait(10000));
    // False means either a failed fetch or no signal at all; the second case has already been
    // recorded as a test failure above.
    return !finished.isEmpty() && finished.first().first().toBool();
}

TEST(WeatherTest, OnlyACompleteAnswerReplacesTheStoredWeather) {
    TestEnvironment env;
    FormStorage storage;
    QByteArray body = kWeather;
    int status = 200;
    // Status and body are captured by reference, so assigning to them later changes what the next
    // request receives.
    ReplayHttpServer server([&](const QByteArray&) { return ReplayHttpServer::Reply{status, body}; });
    storage.SaveValue(kStore, "WeatherURL", server.Url() + "/widget/vista4/weather_data_v2.asp?location=");
    storage.SaveValue(kStore, "WeatherLocation", "EUR|RU|RS052|MOSCOW|");
    TfmAccuWeather window(storage, "/opt/log/");
    // Nothing has been fetched yet, so this is the text shown when no weather is stored.
    EXPECT_EQ(TfmAccuWeather::WeatherText(storage), "-8 C  Mostly Cloudy");

    ASSERT_TRUE(Fetch(window));
    // The location is appended to the stored address with each "|" encoded as %7C, followed by the
    // metric flag.
    EXPECT_EQ(server.Targets.last(), "/widget/vista4/weather_data_v2.asp?location=EUR%7CRU%7CRS052%7CMOSCOW%7C&metric=1");
    // Each value is put together from several attributes: temp 5, unit C and "Sunny"; icon "01" as
    // w001.bmp under the given directory; state and time joined by "at".
    const Stored good{"WX temp. about 5C Sunny", "/opt/log/icons/w001.bmp", "Moscow at 10:00 AM"};
    EXPECT_EQ(Read(storage), good);
    EXPECT_EQ(window.WeatherWX.text(), good.wx);
    EXPECT_EQ(TfmAccuWeather::WeatherText(storage), good.wx);

    // Each case fails for a different reason: an error status, an error status with a perfectly
    // good body, a page that is not weather, well-formed XML without current conditions, and an
    // answer cut off halfway.
    const std::pair<int, QByteArray> failures[] = {
        {500, "<html><body>Internal error</body></html>"},
        {404, kWeather},
        {200, "<html><body>The widget service has moved</body></html>"},
        {200, QByteArray(kWeather).replace("<wxc icon=\"01\" temp=\"5\" text=\"Sunny\"/>", "")},
        {200, kWeather.left(kWeather.size() / 2)},
    };
    for (const auto& [code, answer] : failures) {
        status = code;
        body = answer;
        EXPECT_FALSE(Fetch(window)) << answer.toStdString();
        // Compared with the first good answer, not with the previous round, so a slow loss over
        // several failures would show.
        EXPECT_EQ(Read(storage), good) << answer.toStdString();
        EXPECT_FALSE(window.Problem.text().isEmpty());
    }

    // A refused connection: a port that was free a moment ago.
    QTcpServer probe;
    // With no port given, the system picks a free one; closing the probe leaves that port with no
    // listener.
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    storage.SaveValue(kStore, "WeatherURL", QString("http://127.0.0.1:%1/w?location=").arg(port));
    EXPECT_FALSE(Fetch(window));
    EXPECT_EQ(Read(storage), good);
    EXPECT_EQ(TfmAccuWeather::WeatherText(storage), good.wx);
}

TEST(WeatherTest, TheCitySearchListsTheChildrenOfTheCityList) {
    const QList<WeatherAnswer::City> cities = WeatherAnswer::ParseCityList(
        "<adc_database><citylist us=\"0\" intl=\"2\">"
        "<location city=\"Chelyabinsk\" state=\"Russia\" location=\"ASI|RU|RS010|CHELYABINSK|\"/>"
        "<location city=\"Chelyabinsk-40\" state=\"Russia\" location=\"ASI|RU|RS010|OZERSK|\"/>"
        "</citylist></adc_database>");
    ASSERT_EQ(cities.size(), 2);
    // The name joins city and state, while the location code is taken over as it stands, even
    // where it names another place, as OZERSK does for the second entry.
    EXPECT_EQ(cities[0].Name, "Chelyabinsk, Russia");
    EXPECT_EQ(cities[1].Location, "ASI|RU|RS010|OZERSK|");
    EXPECT_TRUE(WeatherAnswer::ParseCityList("<adc_database><citylist us=\"0\" intl=\"0\"/></adc_database>").isEmpty());
    // Broken input gives an empty list, the same as a search without hits.
    EXPECT_TRUE(WeatherAnswer::ParseCityList("<html>error").isEmpty());
}

TEST(WeatherTest, TheSetupSearchesTheSameHostAndFillsItsList) {
    TestEnvironment env;
    FormStorage storage;
    // The reply is the same whatever is asked, so only the recorded target shows that the right
    // page was requested.
    ReplayHttpServer server([](const QByteArray&) {
        return ReplayHttpServer::Reply{200, "<adc_database><citylist>"
                                            "<location city=\"Kazan\" state=\"Russia\" location=\"EUR|RU|RS016|KAZAN|\"/>"
                                            "</citylist></adc_database>"};
    });
    storage.SaveValue(kStore, "WeatherURL", server.Url() + "/widget/vista4/weather_data_v2.asp?location=");
    TfmAccuWeather window(storage, "/opt/log/");
    QNetworkAccessManager network;
    // The search address is derived from the stored weather address: same host and directory, with
    // locate_city.asp as the page. The typed city is added when the button is clicked.
    TfmSetupAccuWeather setup(window.CitySearchUrl({}), network);
    setup.location.setText("Kazan");
    QSignalSpy done(&setup, &TfmSetupAccuWeather::SearchFinished);
    setup.RzBitBtn1.click();
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(server.Targets.last(), "/widget/vista4/locate_city.asp?location=Kazan");
    // ASSERT, because item(0) is dereferenced next and needs a row to be there.
    ASSERT_EQ(setup.ListBox1.count(), 1);
    EXPECT_EQ(setup.ListBox1.item(0)->text(), "Kazan, Russia");
}

} // namespace
