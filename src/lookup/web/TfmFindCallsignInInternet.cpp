/*
 * Shows a call-book result with its buttons and switches, and the station's picture either in the
 * window or on the main window's tab. Search results and picked calls both enter ShowCallPicture,
 * which starts a TDownloadFilehread unless a fetch is running; its signals lead to ShowPicture and
 * WMPictureState, which draw the outcome. FPictureBusy spans the fetch and keeps FPictureCall from
 * being replaced meanwhile, while picture_ holds the last drawn picture without status text.
 * closeEvent cancels a fetch before it reuses ShowCallPicture for the tab.
 */
#include "lookup/web/TfmFindCallsignInInternet.h"

#include "core/CallsignRules.h"
#include "lookup/web/TDownloadFilehread.h"
#include "lookup/web/WebCallbookResultText.h"
#include "widgets/FormStorage.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QString kWindow = QStringLiteral("TfmFindCallsignInInternet");
const QString kMainWindow = QStringLiteral("TfmEditNewQso");
constexpr int kImageWidth = 413;
constexpr int kImageHeight = 271;

} // namespace

TfmFindCallsignInInternet::TfmFindCallsignInInternet(FormStorage& storage, QStringList& noPictureCalls,
                                                     Services services, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint), storage_(storage),
      FNoPictureCalls(noPictureCalls), services_(std::move(services)) {
    setObjectName(kWindow);
    setWindowTitle(QStringLiteral("Find Callsign in the internet"));
    BuildLayout();
    // Each std::function in services_ may be empty, so it is tested before a call; without
    // Settings the default hosts supply the captions.
    const WebCallbookSettings hosts = services_.Settings ? services_.Settings() : WebCallbookSettings();
    const struct {
        QCheckBox* box;
        const char* name;
        QString host;
    } switches[] = {
        {&SearchRuCallbook, "SearchRuCallbook", hosts.RuCallbookHost},
        {&SearchHamQth, "SearchHamQth", hosts.HamQthHost},
        {&SearchQrzXml, "SearchQrzXml", hosts.QrzXmlHost},
        {&SearchRicCallbook, "SearchRicCallbook", hosts.RicCallbookHost},
        {&SearchUarlCallbook, "SearchUarlCallbook", hosts.UarlCallbookHost},
    };
    for (const auto& s : switches) {
        s.box->setObjectName(QLatin1String(s.name));
        s.box->setText(QUrl(s.host).host());
        s.box->setChecked(storage_.ReadValue(kMainWindow, QLatin1String(s.name), true).toBool());
        connect(s.box, &QCheckBox::toggled, this, [this] {
            if (FInitialised)
                StoreSwitches();
        });
    }
    cbLoadImage.setChecked(storage_.ReadValue(kWindow, QStringLiteral("cbLoadImage"), true).toBool());
    ImagesPath.setText(storage_.ReadValue(kWindow, QStringLiteral("ImagesPath"), QString()).toString());
    Ifnotphotosshowyour.setChecked(
        storage_.ReadValue(kWindow, QStringLiteral("Ifnotphotosshowyour"), false).toBool());
    ShowimageinTelnnetclaster.setObjectName(QStringLiteral("ShowimageinTelnnetclaster"));
    ShowimageinTelnnetclaster.setChecked(
        storage_.ReadValue(kMainWindow, QStringLiteral("ShowimageinTelnnetclaster"), false).toBool());
    connect(&ShowimageinTelnnetclaster, &QCheckBox::toggled, this, [this](bool on) {
        if (!FInitialised)
            return;
        storage_.SaveValue(kMainWindow, QStringLiteral("ShowimageinTelnnetclaster"), on);
        if (services_.ShowPictureTab)
            services_.ShowPictureTab(on);
    });
    if (ImagesPath.text().trimmed().isEmpty())
        ImagesPath.setText(services_.ProgramDir + QStringLiteral("image/"));
    std::sort(FNoPictureCalls.begin(), FNoPictureCalls.end());
    // If storage left every source off, one is switched on. FInitialised is still false, so this
    // is not written to storage until a later toggle or the close calls StoreSwitches.
    if (!SearchRuCallbook.isChecked() && !SearchHamQth.isChecked() && !SearchQrzXml.isChecked() &&
        !SearchRicCallbook.isChecked() && !SearchUarlCallbook.isChecked())
        SearchQrzXml.setChecked(true);

    connect(&CopyAll, &QPushButton::clicked, this, [this] {
        if (services_.CopyAll)
            services_.CopyAll(FResult);
    });
    connect(&BitBtn1, &QPushButton::clicked, this, [this] {
        if (services_.CopyToComments)
            services_.CopyToComments(WebCallbookResultText::CommentsText(FResult));
    });
    connect(&BopenUrl, &QPushButton::clicked, this, [this] {
        for (const QString& word : FResult.HomePage.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (const QUrl url = WebCallbookResultText::WebAddress(word); url.isValid() && services_.OpenUrl)
                services_.OpenUrl(url);
        }
    });
    connect(&BitBtn3, &QPushButton::clicked, this,
            [this] { OpenCallPage(QStringLiteral("https://www.qrzcq.com/call/%1")); });
    connect(&BitBtn4, &QPushButton::clicked, this,
            [this] { OpenCallPage(QStringLiteral("https://pskreporter.info/table.php?call=%1")); });
    connect(&BitBtn2, &QPushButton::clicked, this, [this] {
        const QDate date = services_.QsoDate ? services_.QsoDate() : QDate::currentDate();
        // The quoted parts of the format are literal text; unquoted, the d of "day" would be read
        // as a date field. A 5 March gives "&month=03&day=05" after the year.
        OpenCallPage(QStringLiteral("https://clublog.org/test.php?call=%1") +
                     date.toString(QStringLiteral("'&year='yyyy'&month='MM'&day='dd")));
    });
    connect(&LQRZServer, &QLabel::linkActivated, this, [this](const QString& link) {
        if (const QUrl url = WebCallbookResultText::WebAddress(link); url.isValid() && services_.OpenUrl)
            services_.OpenUrl(url);
    });
    FInitialised = true;
}

// The layouts make these member widgets children of DialogPanel, FindOn or the window, though Qt
// must not delete them. Members are destroyed in reverse order of declaration, and the class
// declares DialogPanel and FindOn before their children, so the children are gone before a parent
// could delete them. Keep that order when adding a widget.
void TfmFindCallsignInInternet::BuildLayout() {
    Memo1.setReadOnly(true);
    Memo1.setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPixelSize(13);
    Memo1.setFont(courier);
    Memo1.setMinimumWidth(320);
    LQRZServer.setTextFormat(Qt::RichText);
    LQRZServer.setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    BopenUrl.setEnabled(false);

    auto* sources = new QVBoxLayout(&FindOn);
    for (QCheckBox* box :
         {&SearchRuCallbook, &SearchHamQth, &SearchQrzXml, &SearchRicCallbook, &SearchUarlCallbook})
        sources->addWidget(box);
    auto* buttons = new QGridLayout;
    buttons->addWidget(&CopyAll, 0, 0);
    buttons->addWidget(&BitBtn1, 0, 1);
    buttons->addWidget(&BopenUrl, 0, 2);
    buttons->addWidget(&BitBtn3, 1, 0);
    buttons->addWidget(&BitBtn4, 1, 1);
    buttons->addWidget(&BitBtn2, 1, 2);
    auto* images = new QHBoxLayout;
    images->addWidget(&cbLoadImage);
    images->addWidget(&ImagesPath, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(&FindOn);
    right->addLayout(buttons);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(&Memo1, 1);
    top->addLayout(right);
    auto* panel = new QVBoxLayout(&DialogPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addLayout(top);
    panel->addWidget(&LQRZServer);
    panel->addLayout(images);
    panel->addWidget(&Ifnotphotosshowyour);
    panel->addWidget(&ShowimageinTelnnetclaster);
    DialogPanel.setVisible(false);

    Image1.setObjectName(QStringLiteral("Image1"));
    Image1.setFixedSize(kImageWidth, kImageHeight);
    Image1.setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&DialogPanel);
    layout->addWidget(&Image1, 0, Qt::AlignHCenter);
}

void TfmFindCallsignInInternet::StoreSwitches() {
    storage_.SaveValue(kMainWindow, QStringLiteral("SearchRuCallbook"), SearchRuCallbook.isChecked());
    storage_.SaveValue(kMainWindow, QStringLiteral("SearchHamQth"), SearchHamQth.isChecked());
    storage_.SaveValue(kMainWindow, QStringLiteral("SearchQrzXml"), SearchQrzXml.isChecked());
    storage_.SaveValue(kMainWindow, QStringLiteral("SearchRicCallbook"), SearchRicCallbook.isChecked());
    storage_.SaveValue(kMainWindow, QStringLiteral("SearchUarlCallbook"), SearchUarlCallbook.isChecked());
}

// FResult is set first because the copy and page buttons work from it. The picture request at the
// end does nothing while a fetch is running or when this call's picture is already shown, so a
// further result for the same call does not restart it.
void TfmFindCallsignInInternet::ShowSearchResult(const TWebCallbookResult& result) {
    FResult = WebCallbookResultText::ForLanguage(result, services_.Language);
    DialogPanel.setVisible(true);
    Memo1.setPlainText(WebCallbookResultText::ResultLines(FResult).join(QLatin1Char('\n')));
    BopenUrl.setEnabled(FResult.ErrorText.isEmpty() && !FResult.HomePage.trimmed().isEmpty());
    setWindowTitle(FResult.Call);
    LQRZServer.setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(FResult.SourceUrl.toHtmlEscaped()));
    ShowCallPicture(true, FResult.Call, QString());
}

// Falls back to the entered call when no result names one, and does nothing when both are empty.
// The slash is exempt from the escaping, so a suffix such as /P reaches the address as it is,
// while a blank becomes %20.
void TfmFindCallsignInInternet::OpenCallPage(const QString& address) {
    QString call = FResult.Call.trimmed();
    if (call.isEmpty() && services_.EnteredCall)
        call = services_.EnteredCall();
    if (call.isEmpty() || !services_.OpenUrl)
        return;
    services_.OpenUrl(QUrl(address.arg(QString::fromLatin1(QUrl::toPercentEncoding(call, "/")))));
}

// Returns the folder with a trailing slash, so that a file name can be appended directly. An empty
// or uncreatable path is replaced by the default, also in the edit field, and closeEvent then
// stores that default.
QString TfmFindCallsignInInternet::PictureFolder() {
    QString folder = QDir::fromNativeSeparators(ImagesPath.text().trimmed());
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        folder = services_.ProgramDir + QStringLiteral("image/");
        QDir().mkpath(folder);
        ImagesPath.setText(folder);
    }
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QLabel& TfmFindCallsignInInternet::PictureTarget() {
    QLabel* tab = onTab_ && services_.PictureTab ? services_.PictureTab() : nullptr;
    return tab ? *tab : Image1;
}

void TfmFindCallsignInInternet::PlacePicture(bool onTab) {
    if (services_.ShowPictureTab)
        services_.ShowPictureTab(onTab);
    if (onTab == onTab_)
        return;
    // The old target is cleared while onTab_ still points to it; after the switch PictureTarget is
    // the new one, which gets the kept picture. In the other order the old label would keep a
    // stale picture.
    PictureTarget().clear();
    onTab_ = onTab;
    if (!picture_.isNull())
        PictureTarget().setPixmap(picture_);
}

void TfmFindCallsignInInternet::DrawStatus(const QString& text, const QColor& colour) {
    // Painting detaches this copy from picture_, so the next status starts from the picture
    // without this text. With no picture, a blank canvas in the window's colour is used.
    QPixmap canvas = picture_.isNull() ? QPixmap(kImageWidth, kImageHeight) : picture_;
    if (picture_.isNull())
        canvas.fill(palette().window().color());
    QPainter painter(&canvas);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPoint(2, 2 + painter.fontMetrics().ascent()), text.leftJustified(35));
    painter.end();
    PictureTarget().setPixmap(canvas);
}

// Each return before FPictureBusy is set leaves the window free for another request. Once it is
// set, WMPictureState(Finished) or CancelPicture has to clear it, or later requests would be
// ignored.
void TfmFindCallsignInInternet::ShowCallPicture(bool showDialog, const QString& requested,
                                                const QString& info) {
    const QString call = WebCallbookResultText::PictureCall(requested);
    // pictureCall_ is set when a picture was found, so a call whose fetch failed can be asked for
    // again. An empty call passes, as it has to clear the display.
    if (FPictureBusy || (!call.isEmpty() && call == pictureCall_))
        return;
    // A picked call's picture goes to the main window's tab when the operator wants it there.
    PlacePicture(ShowimageinTelnnetclaster.isChecked() && !showDialog && services_.PictureTab);
    // picture_ and pictureCall_ are dropped together. With the option on, the previous picture
    // stays as the background of the status text until a new one is drawn; an empty call drops it
    // regardless.
    if (!Ifnotphotosshowyour.isChecked() || call.isEmpty()) {
        picture_ = QPixmap();
        PictureTarget().clear();
        pictureCall_.clear();
    }
    DialogPanel.setVisible(showDialog);
    if (!showDialog)
        Memo1.clear();
    if (call.isEmpty())
        return;
    if (!showDialog && FNoPictureCalls.contains(call)) {
        DrawStatus(call + QStringLiteral(" - No picture available"), Qt::red);
        return;
    }
    if (showDialog)
        FNoPictureCalls.removeAll(call);
    WebCallbookResultText::PruneNoPictureCalls(FNoPictureCalls);
    QString base = call;
    ExtractBaseCallsign(base);
    base = base.toLower();
    if (base.trimmed().size() < 3)
        return;
    // Calls that differ just in case, or in what ExtractBaseCallsign strips, share one picture
    // file.
    const QString filePath = PictureFolder() + base + QStringLiteral(".jpg");
    FPictureBusy = true;
    FPictureCall = call;
    StationPictureFetch::Request request{call, base, filePath, showDialog, cbLoadImage.isChecked()};
    const WebCallbookSettings settings = services_.Settings ? services_.Settings() : WebCallbookSettings();
    auto* thread = new TDownloadFilehread(request, settings, this);
    // The signals are emitted in the worker. With this as receiver or context Qt queues them to
    // the window's thread; a lambda without a context would run in the worker and touch widgets
    // there.
    connect(thread, &TDownloadFilehread::PictureState, this, &TfmFindCallsignInInternet::WMPictureState);
    connect(thread, &TDownloadFilehread::SessionKeyRenewed, this,
            [this](const QString& name, const QString& key) {
                if (services_.SaveKey)
                    services_.SaveKey(name, key);
            });
    // filePath is captured, since the folder field may be edited during the fetch. Finished
    // follows on either outcome, even when ShowPicture returns early for an unreadable file.
    connect(thread, &TDownloadFilehread::PictureReady, this,
            [this, filePath, info](bool found, const QString& url, const QString& rejected) {
                if (!rejected.isEmpty() && services_.LoginRejected)
                    services_.LoginRejected(rejected);
                ShowPicture(found, url, filePath, info);
                WMPictureState(StationPictureFetch::Finished);
            });
    setWindowTitle(QString());
    pictureThread_ = thread;
    thread->start();
}

void TfmFindCallsignInInternet::CancelPicture() {
    if (pictureThread_) {
        // Cuts the connections to the window, while the one from finished to deleteLater stays, as
        // its receiver is the thread. Finished was due through a cut connection, so the busy flag
        // is cleared below.
        pictureThread_->disconnect(this);
        // It deletes itself once it has stopped; the window's end joins it before that.
        pictureThread_->Cancel();
    }
    pictureThread_.clear();
    FPictureBusy = false;
}

// QDialog's own reject would hide the window without a close event, and so skip the cancelling and
// saving in closeEvent.
void TfmFindCallsignInInternet::reject() {
    close();
}

void TfmFindCallsignInInternet::ShowPicture(bool found, const QString& url, const QString& filePath,
                                            const QString& info) {
    const QString call = FPictureCall;
    if (found) {
        // The file is read again here; one that fails to load is deleted so that a later request
        // does not meet it in the cache, and the call is not put on the no-picture list.
        QImage image(filePath);
        if (image.isNull()) {
            QFile::remove(filePath);
            PictureTarget().clear();
            WMPictureState(StationPictureFetch::BadPicture);
            emit PictureShown(call, false);
            return;
        }
        setWindowTitle(call + QLatin1Char(' ') + url);
        pictureCall_ = call;
        // Fits the picture into 413 by 271, height first. 800 by 600 becomes 361 by 271 and stays;
        // 1600 by 900 first gives 482 by 271, too wide, and so becomes 413 by 232. The ratio is
        // already in size, so the scaling may ignore it.
        QSize size(qRound(double(image.width()) * kImageHeight / image.height()), kImageHeight);
        if (size.width() > kImageWidth)
            size = QSize(kImageWidth, qRound(double(size.height()) * kImageWidth / size.width()));
        QPixmap canvas =
            QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QPainter painter(&canvas);
        QFont font = painter.font();
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QPoint(2, canvas.height() - 14 + painter.fontMetrics().ascent()),
                         (call + QLatin1Char(' ') + info).trimmed());
        painter.end();
        picture_ = canvas;
        PictureTarget().setPixmap(canvas);
        WMPictureState(StationPictureFetch::Drawn);
    } else {
        WMPictureState(StationPictureFetch::NoPicture);
        WebCallbookResultText::AddNoPictureCall(FNoPictureCalls, call);
    }
    emit PictureShown(call, found);
}

void TfmFindCallsignInInternet::WMPictureState(int code) {
    switch (code) {
    case StationPictureFetch::Checking:
        DrawStatus(FPictureCall + QStringLiteral(" - Search"), Qt::blue);
        break;
    case StationPictureFetch::NoPicture:
        DrawStatus(FPictureCall + QStringLiteral(" - No picture available"), Qt::red);
        break;
    case StationPictureFetch::Finished:
        FPictureBusy = false;
        break;
    case StationPictureFetch::BadPicture:
        setWindowTitle(QStringLiteral("Error"));
        DrawStatus(FPictureCall + QStringLiteral(" - Bad picture"), Qt::red);
        break;
    default:
        break;
    }
}

void TfmFindCallsignInInternet::closeEvent(QCloseEvent* event) {
    // A fetch waiting on a slow server does not hold the window, or the program at its exit.
    CancelPicture();
    StoreSwitches();
    storage_.SaveValue(kWindow, QStringLiteral("cbLoadImage"), cbLoadImage.isChecked());
    storage_.SaveValue(kWindow, QStringLiteral("ImagesPath"), ImagesPath.text());
    storage_.SaveValue(kWindow, QStringLiteral("Ifnotphotosshowyour"), Ifnotphotosshowyour.isChecked());
    const bool keepTab = ShowimageinTelnnetclaster.isChecked();
    storage_.SaveValue(kMainWindow, QStringLiteral("ShowimageinTelnnetclaster"), keepTab);
    storage_.SaveGeometry(*this);
    // A search result may have hidden the tab through PlacePicture, so it is brought back in line
    // with the switch.
    if (services_.ShowPictureTab)
        services_.ShowPictureTab(keepTab);
    if (!keepTab) {
        // Accepted here: QDialog's own handler would go through reject() again.
        event->accept();
        return;
    }
    // With the picture tab on, the window only hides: the tab goes on showing
    // the picture of the call in hand.
    event->ignore();
    hide();
    // Forgetting the shown call lets the request pass the same-call test, so that its picture is
    // loaded again and put on the tab; CancelPicture above has already lifted the busy flag.
    // Without a CallAfterClose the empty call clears the picture.
    pictureCall_.clear();
    ShowCallPicture(false, services_.CallAfterClose ? services_.CallAfterClose() : QString(), QString());
}
