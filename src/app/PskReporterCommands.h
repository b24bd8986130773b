#pragma once

#include "logbook/services/pskreporter/PskReporter.h"

#include <QAction>
#include <QObject>

#include <functional>

class MainWindowHost;
class MainWindowActions;
class QMainWindow;

// "PSK Automatic Propagation Reporter" (the switch, kept across runs) and
// the map of the own call's reports, in the Tools menu; the reports
// themselves come from the digital window through the main window's
// ReportToPskReporter.
class PskReporterCommands : public QObject {
    Q_OBJECT
public:
    explicit PskReporterCommands(QMainWindow& window, MainWindowHost& host, MainWindowActions& windowActions);
    ~PskReporterCommands() override;

    QAction PSKAutomaticPropagationReporter2;
    QAction OpenPskReporterMap;

    // Opens a page in the browser; tests catch it.
    std::function<void(const QUrl&)> OpenUrl;

    void PSKAutomaticPropagationReporter2Click();
    void OpenPskReporterMapClick();
    PskReporter& Reporter() { return reporter_; }

private:
    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowActions& windowActions_;
    PskReporter reporter_;
};
