/*
 * Shows the picture kept on disk while a new one is fetched. Refresh starts the request and shows
 * the kept file; the reply goes through TakeDownload, which checks, stores and reloads it, and
 * DownloadHandled then reports whether it was replaced.
 */
#include "app/TfmGrayLine.h"

#include "app/AppLogging.h"
#include "platform/DataFolder.h"
#include "platform/HttpClient.h"
#include "platform/SaveFileCommit.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSaveFile>
#include <QVBoxLayout>

TfmGrayLine::TfmGrayLine(QWidget* owner) : QWidget(owner, Qt::Window), http_(std::make_unique<HttpClient>()) {
    setObjectName(QStringLiteral("fmGrayLine"));
    setWindowTitle(QStringLiteral("GrayLine"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    // The window always takes the layout's size, so it grows with the picture once that replaces
    // the text.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(QStringLiteral("The grey-line picture is being fetched..."), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(200, 100);
    layout->addWidget(Image1);
}

// Defined here because unique_ptr needs the complete HttpClient to delete it, and the header only
// declares the class.
TfmGrayLine::~TfmGrayLine() = default;

QString TfmGrayLine::PicturePath() {
    return DataFolder::Path() + QStringLiteral("GrayLine.gif");
}

bool TfmGrayLine::ShowKept() {
    const QPixmap picture(PicturePath());
    if (picture.isNull())
        return false;
    Image1->setPixmap(picture);
    return true;
}

bool TfmGrayLine::Refresh(const QString& url) {
    // A map picture; a reply past this is no picture to show.
    constexpr qint64 kMaxPictureBytes = 16LL * 1024 * 1024;
    http_->Get(
        url,
        [this](const HttpResult& result) {
            const bool replaced = result.Ok && TakeDownload(result.Body);
            if (!result.Ok)
                qCInfo(lcApp, "Grey-line picture not fetched: %s", qUtf8Printable(result.Error));
            emit DownloadHandled(replaced);
        },
        DefaultHttpTimeoutMs, kMaxPictureBytes);
    return ShowKept();
}

bool TfmGrayLine::TakeDownload(const QByteArray& data) {
    if (QImage::fromData(data).isNull())
        return false;
    QSaveFile file(PicturePath());
    QString error;
    // A short write counts as a failure. Returning without a commit makes QSaveFile drop its
    // temporary file, so the kept picture stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() ||
        !CommitSaveFile(file, &error)) {
        qCWarning(lcApp, "%s", qUtf8Printable(error.isEmpty() ? file.errorString() : error));
        return false;
    }
    return ShowKept();
}
