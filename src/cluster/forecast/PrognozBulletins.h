#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The space-weather service's text bulletins, read the way their layouts
// are fixed: a line's words are the runs of characters between blanks,
// counted from 1, and lines beginning with "#" or ":" are comments.
namespace PrognozBulletins {

// The file names the bulletins are kept under in the data folder.
inline constexpr char DailyReportFile[] = "wwv.txt";
inline constexpr char ForecastFile[] = "45DF.txt";
inline constexpr char PredictFile[] = "Predict.txt";
inline constexpr char RecentIndicesFile[] = "RecentIndices.txt";

// The lines of a text without their line ends; a final line end starts no empty line.
QStringList Lines(const QByteArray& text);
// Word `number` (from 1) of a line; empty past its last word.
QString Word(const QString& line, int number);
bool IsComment(const QString& line);

// What the daily report (wwv.txt) says; a value its line does not give as
// an integer stays unset.
struct DailyReport {
    std::optional<QString> Issued;        // the ":Issued:" line without that word
    std::optional<QString> SolarFluxLine; // the line as it is shown
    std::optional<int> SolarFlux;
    std::optional<int> AIndex;
    std::optional<QString> KIndexLine;
    std::optional<int> KIndex;
};
DailyReport ReadDailyReport(const QByteArray& text);

struct ChartPoint {
    double X = 0.0;
    double Y = 0.0;
    QString Label;
    QColor Color; // invalid: the series' own colour
};

// The two blocks of the 45-day forecast (45DF.txt). Error names the file and
// line of a value that is not a number; reading stopped there, so the
// points before it are kept and the rest is missing.
struct Forecast {
    QList<ChartPoint> AIndex; // the "45-DAY AP" block
    QList<ChartPoint> Flux;   // the "45-DAY F10.7" block
    QString Error;
};
Forecast ReadForecast(const QByteArray& text, const QString& fileName);

// The solar cycle: observed values (RecentIndices.txt) and the prediction
// (Predict.txt) on one running x. Series1 holds the observed values and the
// predicted ones, Series2 and Series3 the prediction's other two columns.
// Error as for the forecast; the second file is still read after an error
// in the first.
struct SolarCycle {
    QList<ChartPoint> Series1;
    QList<ChartPoint> Series2;
    QList<ChartPoint> Series3;
    QStringList Errors;
};
// A file that is not there is passed as nothing.
SolarCycle ReadSolarCycle(const std::optional<QByteArray>& recent, const QString& recentName,
                          const std::optional<QByteArray>& predict, const QString& predictName);

// Why a downloaded file may not replace the kept bulletin of that name (a
// web page, or a bulletin without the lines and blocks it is read for);
// empty when it may.
QString Refusal(const QString& fileName, const QByteArray& text);

} // namespace PrognozBulletins
