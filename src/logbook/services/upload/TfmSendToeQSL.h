#pragma once

#include <QWidget>

class OnlineUploads;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The upload status window: the connection's state in the status panel, the
// request (its password masked) and the service's answer as plain text, and
// the uploads still queued, where a refused one can be sent again or dropped.
class TfmSendToeQSL : public QWidget {
    Q_OBJECT
public:
    explicit TfmSendToeQSL(OnlineUploads& uploads, QWidget* parent = nullptr);

    QPlainTextEdit* WebBrowser1; // the answer, as text
    QLabel* StatusBar1;
    QListWidget* QueueList;
    QPushButton* ResendButton;
    QPushButton* DropButton;

    // Caption "Send to " + address; empties the answer.
    void Prepare(const QString& address);
    void RefreshQueue();

protected:
    void showEvent(QShowEvent* event) override;

private:
    qint64 SelectedId() const;

    OnlineUploads& uploads_;
};
