#include "cluster/forecast/TfmPrognoz.h"

#include "cluster/ClusterLogging.h"
#include "cluster/forecast/BulletinDownload.h"
#include "widgets/FormStorage.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QSplitter>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <optional>

namespace {

const QString kKey = QStringLiteral("TfmPrognoz");
// Labels under a chart: at most this many, or they overlap.
constexpr int kShownLabels = 12;

std::optional<QByteArray> ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QLineSeries* AddSeries(QChart& chart, const QString& name, const QColor& colour) {
    auto* series = new QLineSeries(&chart); // the chart takes it over in addSeries
    series->setName(name);
    series->setColor(colour);
    chart.addSeries(series);
    return series;
}

QChart* MakeChart(const QString& title, QWidget& holder, QPlainTextEdit& text) {
    auto* splitter = new QSplitter(Qt::Vertical, &holder);
    auto* layout = new QVBoxLayout(&holder);
    layout->addWidget(splitter);
    text.setReadOnly(true);
    text.setLineWrapMode(QPlainTextEdit::NoWrap);
    text.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    splitter->addWidget(&text);
    auto* chart = new QChart;
    chart->setTitle(title);
    auto* view = new QChartView(chart, splitter); // owns the chart
    view->setRenderHint(QPainter::Antialiasing);
    splitter->addWidget(view);
    splitter->setStretchFactor(1, 2);
    return chart;
}

void Fill(QLineSeries& series, const QList<PrognozBulletins::ChartPoint>& points) {
    QList<QPointF> xy;
    xy.reserve(points.size());
    for (const PrognozBulletins::ChartPoint& point : points)
        xy.append(QPointF(point.X, point.Y));
    series.replace(xy);
    for (qsizetype at = 0; at < points.size(); ++at)
        if (points[at].Color.isValid())
            series.setPointConfiguration(int(at), QXYSeries::PointConfiguration::Color, points[at].Color);
}

// Axes fitted to the series, the x axis labelled with the points' dates.
void FitAxes(QChart& chart, const QList<PrognozBulletins::ChartPoint>& labelled) {
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
    double low = 0.0, high = 1.0, first = 0.0, last = 1.0;
    bool any = false;
    for (QAbstractSeries* series : chart.series())
        for (const QPointF& point : static_cast<QXYSeries*>(series)->points()) {
            low = any ? std::min(low, point.y()) : point.y();
            high = any ? std::max(high, point.y()) : point.y();
            first = any ? std::min(first, point.x()) : point.x();
            last = any ? std::max(last, point.x()) : point.x();
            any = true;
        }
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setLabelsAngle(-90);
    const qsizetype step = std::max<qsizetype>(1, labelled.size() / kShownLabels);
    for (qsizetype at = 0; at < labelled.size(); at += step)
        x->append(labelled[at].Label.trimmed(), labelled[at].X);
    x->setRange(first, std::max(last, first + 1.0));
    auto* y = new QValueAxis;
    y->setRange(std::min(low, 0.0), std::max(high, low + 1.0));
    y->applyNiceNumbers();
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* series : chart.series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
}

} // namespace

const TfmPrognoz::Bulletin TfmPrognoz::Bulletins[4] = {
    {PrognozBulletins::DailyReportFile, "DailyReportAddress", "https://services.swpc.noaa.gov/text/wwv.txt"},
    {PrognozBulletins::ForecastFile, "ForecastAddress", "ftp://ftp.swpc.noaa.gov/pub/latest/45DF.txt"},
    {PrognozBulletins::PredictFile, "PredictAddress", "ftp://ftp.swpc.noaa.gov/pub/latest/Predict.txt"},
    {PrognozBulletins::RecentIndicesFile, "RecentIndicesAddress",
     "ftp://ftp.swpc.noaa.gov/pub/weekly/RecentIndices.txt"},
};

TfmPrognoz::TfmPrognoz(FormStorage& storage, QString folder, QWidget* parent)
    : QDialog(parent), storage_(storage), folder_(std::move(folder)) {
    setObjectName(QStringLiteral("fmPrognoz"));
    setWindowTitle(QStringLiteral("Wave-propagation forecast"));
    FinfButton.setObjectName(QStringLiteral("FinfButton"));
    FinfButton.setText(QStringLiteral("Download"));
    Kindex.setObjectName(QStringLiteral("Kindex"));
    Kindex.setRange(0, 9);
    _Findex.setObjectName(QStringLiteral("_Findex"));
    _Findex.setRange(70, 150);
    _Aindex.setObjectName(QStringLiteral("_Aindex"));
    _Aindex.setRange(0, 100);
    Label4.setWordWrap(true);
    Label4.setStyleSheet(QStringLiteral("color: #b00000"));

    auto* graph = new QWidget;
    auto* values = new QFormLayout;
    values->addRow(QStringLiteral("K-index"), &Kindex);
    values->addRow(QStringLiteral("Solar flux"), &_Findex);
    values->addRow(QStringLiteral("Yesterday's A-index"), &_Aindex);
    auto* lines = new QVBoxLayout;
    lines->addWidget(&InfoLabel);
    lines->addWidget(&SolarfluxLabel);
    lines->addWidget(&KindexLabel);
    lines->addStretch();
    lines->addWidget(&FinfButton, 0, Qt::AlignLeft);
    auto* top = new QHBoxLayout;
    top->addLayout(lines, 1);
    top->addLayout(values);
    auto* graphLayout = new QVBoxLayout(graph);
    graphLayout->addLayout(top);
    graphLayout->addWidget(&Label4);
    graphLayout->addWidget(&Image1, 0, Qt::AlignHCenter);
    graphLayout->addStretch();
    PageControl1.setTabPosition(QTabWidget::South);
    PageControl1.addTab(graph, QStringLiteral("Graph"));
    auto* cyclePage = new QWidget;
    chart1_ = MakeChart(QStringLiteral("Solar cycle progression"), *cyclePage, RichEdit3);
    Series1 = AddSeries(*chart1_, QStringLiteral("Sunspot number"), Qt::red);
    Series1->setPointsVisible(true);
    Series2 = AddSeries(*chart1_, QStringLiteral("Predicted low"), Qt::green);
    Series3 = AddSeries(*chart1_, QStringLiteral("Predicted high"), Qt::yellow);
    chart1_->legend()->hide();
    PageControl1.addTab(cyclePage, QStringLiteral("Radio Flux Values"));
    auto* forecastPage = new QWidget;
    chart2_ = MakeChart(QStringLiteral("45-Day AP and F10.7cm Flux Forecast"), *forecastPage, RichEdit2);
    LineSeries1 = AddSeries(*chart2_, QStringLiteral("F10.7"), Qt::red);
    Series4 = AddSeries(*chart2_, QStringLiteral("Ap"), Qt::green);
    PageControl1.addTab(forecastPage, QStringLiteral("45 Day AP Forecast"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&PageControl1);

    // Every address is written back, so the operator finds them all in the settings.
    for (const Bulletin& bulletin : Bulletins)
        storage_.SaveValue(kKey, QString::fromLatin1(bulletin.AddressKey), Address(bulletin));
    Kindex.setValue(storage_.ReadValue(kKey, QStringLiteral("Kindex.Value"), 1).toInt());
    _Findex.setValue(storage_.ReadValue(kKey, QStringLiteral("_Findex.Value"), 88).toInt());
    _Aindex.setValue(10);
    InfoLabel.setText(storage_.ReadValue(kKey, QStringLiteral("InfoLabel.Caption"), QString()).toString());
    KindexLabel.setText(
        storage_.ReadValue(kKey, QStringLiteral("KindexLabel.Caption"), QString()).toString());
    SolarfluxLabel.setText(
        storage_.ReadValue(kKey, QStringLiteral("SolarfluxLabel.Caption"), QString()).toString());
    for (QSpinBox* spin : {&Kindex, &_Findex, &_Aindex})
        connect(spin, &QSpinBox::valueChanged, this, &TfmPrognoz::PlaceMarkers);
    connect(&FinfButton, &QPushButton::clicked, this, &TfmPrognoz::FinfButtonClick);
    resize(760, 600);
    storage_.RestoreGeometry(*this);
    PlaceMarkers();
    ReadDailyReport();
    ReadForecast();
    ReadSolarCycle();
}

TfmPrognoz::~TfmPrognoz() = default;

QString TfmPrognoz::Address(const Bulletin& bulletin) const {
    const QString stored =
        storage_.ReadValue(kKey, QString::fromLatin1(bulletin.AddressKey), QString()).toString().trimmed();
    return stored.isEmpty() ? QString::fromLatin1(bulletin.DefaultAddress) : stored;
}

QString TfmPrognoz::FilePath(const char* file) const {
    return folder_ + QLatin1Char('/') + QString::fromLatin1(file);
}

void TfmPrognoz::PlaceMarkers() {
    Image1.Place(_Findex.value(), Kindex.value(), _Aindex.value());
}

void TfmPrognoz::ReadDailyReport() {
    const std::optional<QByteArray> text = ReadFile(FilePath(PrognozBulletins::DailyReportFile));
    if (!text)
        return;
    const PrognozBulletins::DailyReport report = PrognozBulletins::ReadDailyReport(*text);
    if (report.Issued)
        InfoLabel.setText(*report.Issued);
    if (report.SolarFluxLine)
        SolarfluxLabel.setText(*report.SolarFluxLine);
    if (report.SolarFlux) {
        _Findex.setValue(*report.SolarFlux);
        Image1.ShapeF.setToolTip(QStringLiteral("Solar flux = %1").arg(*report.SolarFlux));
    }
    if (report.AIndex) {
        _Aindex.setValue(*report.AIndex);
        Image1.ShapeA.setToolTip(QStringLiteral("A-index = %1").arg(*report.AIndex));
    }
    if (report.KIndexLine)
        KindexLabel.setText(*report.KIndexLine);
    if (report.KIndex) {
        Kindex.setValue(*report.KIndex);
        Image1.ShapeAR.setToolTip(QStringLiteral("K-index = %1").arg(*report.KIndex));
    }
}

void TfmPrognoz::ReadForecast() {
    const std::optional<QByteArray> text = ReadFile(FilePath(PrognozBulletins::ForecastFile));
    const PrognozBulletins::Forecast forecast = PrognozBulletins::ReadForecast(
        text.value_or(QByteArray()), QString::fromLatin1(PrognozBulletins::ForecastFile));
    RichEdit2.setPlainText(QString::fromLatin1(text.value_or(QByteArray())));
    Fill(*Series4, forecast.AIndex);
    Fill(*LineSeries1, forecast.Flux);
    FitAxes(*chart2_, forecast.AIndex.isEmpty() ? forecast.Flux : forecast.AIndex);
    if (!forecast.Error.isEmpty())
        Complain(forecast.Error);
}

void TfmPrognoz::ReadSolarCycle() {
    const std::optional<QByteArray> recent = ReadFile(FilePath(PrognozBulletins::RecentIndicesFile));
    const std::optional<QByteArray> predict = ReadFile(FilePath(PrognozBulletins::PredictFile));
    const PrognozBulletins::SolarCycle cycle =
        PrognozBulletins::ReadSolarCycle(recent, QString::fromLatin1(PrognozBulletins::RecentIndicesFile),
                                         predict, QString::fromLatin1(PrognozBulletins::PredictFile));
    RichEdit3.setPlainText(QString::fromLatin1(predict ? *predict : recent.value_or(QByteArray())));
    Fill(*Series1, cycle.Series1);
    Fill(*Series2, cycle.Series2);
    Fill(*Series3, cycle.Series3);
    FitAxes(*chart1_, cycle.Series1);
    for (const QString& error : cycle.Errors)
        Complain(error);
}

void TfmPrognoz::FinfButtonClick() {
    if (download_)
        return;
    Label4.clear();
    FinfButton.setEnabled(false);
    Fetch(0);
}

void TfmPrognoz::Fetch(int index) {
    const Bulletin& bulletin = Bulletins[index];
    const QString name = QString::fromLatin1(bulletin.File);
    download_ = std::make_unique<BulletinDownload>(
        Address(bulletin), FilePath(bulletin.File),
        [name](const QByteArray& bytes) { return PrognozBulletins::Refusal(name, bytes); });
    connect(download_.get(), &BulletinDownload::Finished, this,
            [this, index](const QString& error) { Fetched(index, error); });
    download_->Start();
}

void TfmPrognoz::Fetched(int index, const QString& error) {
    // Dropped once its signal has returned.
    download_.release()->deleteLater();
    if (!error.isEmpty())
        Complain(QStringLiteral("%1 was not downloaded: %2")
                     .arg(QString::fromLatin1(Bulletins[index].File), error));
    if (index == 0)
        ReadDailyReport();
    else if (index == 1)
        ReadForecast();
    else if (index == 3)
        ReadSolarCycle();
    if (index + 1 < int(std::size(Bulletins))) {
        Fetch(index + 1);
        return;
    }
    FinfButton.setEnabled(true);
    emit DownloadsFinished();
}

void TfmPrognoz::Complain(const QString& text) {
    qCWarning(lcCluster, "Forecast: %s", qUtf8Printable(text));
    Label4.setText(Label4.text().isEmpty() ? text : Label4.text() + QLatin1Char('\n') + text);
}

void TfmPrognoz::SaveValues() {
    storage_.SaveValue(kKey, QStringLiteral("_Findex.Value"), _Findex.value());
    storage_.SaveValue(kKey, QStringLiteral("Kindex.Value"), Kindex.value());
    storage_.SaveValue(kKey, QStringLiteral("InfoLabel.Caption"), InfoLabel.text());
    storage_.SaveValue(kKey, QStringLiteral("KindexLabel.Caption"), KindexLabel.text());
    storage_.SaveValue(kKey, QStringLiteral("SolarfluxLabel.Caption"), SolarfluxLabel.text());
}

void TfmPrognoz::done(int result) {
    SaveValues();
    storage_.SaveGeometry(*this);
    QDialog::done(result);
}
