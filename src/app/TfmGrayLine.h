#pragma once

#include <QWidget>

#include <memory>

class HttpClient;
class QLabel;

// "GrayLine": a downloaded picture of the day and night sides of the Earth,
// kept as GrayLine.gif in the data folder. A download replaces the kept
// picture only when it decodes as an image, so an error page never does.
class TfmGrayLine : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* DefaultUrl = "http://www.hamqsl.com/solarmap.php";

    explicit TfmGrayLine(QWidget* owner);
    ~TfmGrayLine() override;

    QLabel* Image1 = nullptr;

    static QString PicturePath();
    // Shows the kept picture at once and fetches a new one; false when there
    // is no picture to show yet.
    bool Refresh(const QString& url = QString::fromLatin1(DefaultUrl));
    // Takes a downloaded picture: stored and shown when it is an image.
    bool TakeDownload(const QByteArray& data);

signals:
    void DownloadHandled(bool replaced);

private:
    bool ShowKept();

    std::unique_ptr<HttpClient> http_;
};
