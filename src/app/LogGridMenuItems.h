#pragma once

#include <QAction>
#include <QObject>
#include <QUrl>

#include <functional>

class TAdm;
class MainWindowHost;
struct MainWindowControls;
class QMainWindow;

// Items of the log grid's menu beside the QSL marks: "Delete Record" (the
// selected contacts, after asking) and the look-up of the focused
// contact's QSL manager in the QRZ.com call book on the web, offered only
// while that contact names a manager.
class LogGridMenuItems : public QObject {
    Q_OBJECT
public:
    LogGridMenuItems(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls);

    QAction DeleteRecord;
    QAction FindQSLManagerinfoininternet1;

    // Opens a page in the browser; tests catch it.
    std::function<void(const QUrl&)> OpenUrl;

    // The QRZ.com page of a manager's call.
    static QUrl ManagerPage(const QString& manager);
    // Enables the look-up by the focused contact; run as the menu opens.
    void PopupMenu3Popup();
    void FindQSLManagerinfoininternet1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The focused contact's manager; empty when none or unreadable.
    QString FocusedManager() const;

    TAdm& adm_;
    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
};
