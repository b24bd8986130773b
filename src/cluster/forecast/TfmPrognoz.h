#pragma once

#include "cluster/forecast/NomogramView.h"
#include "cluster/forecast/PrognozBulletins.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <memory>

class BulletinDownload;
class FormStorage;
class QChart;
class QLineSeries;

// "Wave-propagation forecast": the space-weather bulletins fetched last
// time, the current flux, A and K index on the nomogram, the 45-day
// forecast and the solar cycle as charts. Bulletins are fetched only when
// the operator asks, one after the other without blocking the window; a
// bulletin that fails keeps its earlier file, which is read again.
class TfmPrognoz : public QDialog {
    Q_OBJECT
public:
    // The settings of the bulletins' addresses, in this window's key.
    struct Bulletin {
        const char* File;
        const char* AddressKey;
        const char* DefaultAddress;
    };
    static const Bulletin Bulletins[4];

    // folder: where the bulletin files are kept.
    TfmPrognoz(FormStorage& storage, QString folder, QWidget* parent = nullptr);
    ~TfmPrognoz() override;

    QTabWidget PageControl1;
    QLabel InfoLabel;
    QLabel SolarfluxLabel;
    QLabel KindexLabel;
    QLabel Label4; // what went wrong in the last download or reading
    QSpinBox Kindex;
    QSpinBox _Findex;
    QSpinBox _Aindex;
    QPushButton FinfButton;
    NomogramView Image1;
    QPlainTextEdit RichEdit3; // the solar cycle files
    QPlainTextEdit RichEdit2; // 45DF.txt
    QLineSeries* Series1 = nullptr;
    QLineSeries* Series2 = nullptr;
    QLineSeries* Series3 = nullptr;
    QLineSeries* LineSeries1 = nullptr; // 45-day F10.7
    QLineSeries* Series4 = nullptr;     // 45-day AP

    void FinfButtonClick();
    void ReadDailyReport();
    void ReadForecast();
    void ReadSolarCycle();
    void PlaceMarkers();
    // The address a bulletin is fetched from.
    QString Address(const Bulletin& bulletin) const;

signals:
    // The last bulletin of a download was fetched or given up, and read.
    void DownloadsFinished();

public:
    // Closing keeps the values and labels for the next opening.
    void done(int result) override;

private:
    QString FilePath(const char* file) const;
    void Fetch(int index);
    void Fetched(int index, const QString& error);
    void Complain(const QString& text);
    void SaveValues();

    FormStorage& storage_;
    QString folder_;
    QChart* chart1_ = nullptr;
    QChart* chart2_ = nullptr;
    std::unique_ptr<BulletinDownload> download_;
};
