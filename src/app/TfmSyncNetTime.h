#pragma once

#include <QDialog>
#include <QFutureWatcher>

#include <optional>

class FormStorage;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// "Synchronization of time": the time server and the switch. The program has
// no right to set the computer's clock; it asks the server (SNTP) how far the
// clock is off and shows that, and leaves setting the clock to the system's
// time service. "Test" asks at once, on a worker thread.
class TfmSyncNetTime : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* DefaultServer = "pool.ntp.org";

    explicit TfmSyncNetTime(FormStorage& storage, QWidget* parent = nullptr);
    ~TfmSyncNetTime() override;

    QComboBox* TimeServer = nullptr;
    QPushButton* Button1 = nullptr; // "Test"
    QLabel* ImageYes = nullptr;
    QLabel* ImageNo = nullptr;
    QLabel* OffsetLabel = nullptr;
    QCheckBox* cbSynchronization = nullptr;

    void Button1Click();
    // OK: the switch and the server are stored.
    void BitBtn2Click();
    // Cancel: both come back from the stored values.
    void BitBtn1Click();

    // "host" or "host:port"; the offset of the computer's clock in milliseconds
    // (positive: the clock is behind), nothing without an answer.
    static std::optional<qint64> MeasureOffset(const QString& server, int timeoutMs);
    static QString OffsetText(qint64 ms);

signals:
    void TestFinished(bool ok);

protected:
    void done(int result) override;

private:
    void Reload();
    void ShowResult(std::optional<qint64> offset);

    FormStorage& storage_;
    QFutureWatcher<std::optional<qint64>> test_;
};
