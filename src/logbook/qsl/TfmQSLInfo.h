#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class HttpClient;
class OperatorDialogs;
class QLineEdit;
class QPushButton;

// "fmQSL Info": asks for the QSL text and the QSL route that "QSL info" writes.
// Its two buttons find the route of the contact's call: in the QSL manager list
// ("....") or at the outside QSL-manager look-up service.
class TfmQSLInfo : public QDialog {
    Q_OBJECT
public:
    TfmQSLInfo(const QString& info, const QString& via, QWidget* parent = nullptr);
    ~TfmQSLInfo() override;

    QLineEdit* eQSLinfo;
    QLineEdit* eQSLvia;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QPushButton* SpeedButton2; // "....", "Show Manager"
    QPushButton* SpeedButton1; // "Find  QSLManager info in to Internet"

    // The call of the contact the dialog is about.
    QString CallSign;
    // Opens the manager list on the call; the manager chosen with OK.
    std::function<std::optional<QString>(const QString& call)> ShowManager;
    // The look-up service's address ("https://host"); where it is empty the button says so.
    QString LookupHost;
    OperatorDialogs* Dialogs = nullptr;

    void SpeedButton2Click();
    void SpeedButton1Click();

signals:
    // The look-up's answer was shown (or its failure); for whoever waits on it.
    void LookupFinished();

private:
    std::unique_ptr<HttpClient> http_;
};
