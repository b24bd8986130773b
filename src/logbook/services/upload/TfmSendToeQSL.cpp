#include "logbook/services/upload/TfmSendToeQSL.h"

#include "logbook/services/upload/OnlineUploads.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

TfmSendToeQSL::TfmSendToeQSL(OnlineUploads& uploads, QWidget* parent) : QWidget(parent, Qt::Window), uploads_(uploads) {
    setObjectName(QStringLiteral("TfmSendToeQSL"));
    WebBrowser1 = new QPlainTextEdit(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setReadOnly(true);
    QueueList = new QListWidget(this);
    QueueList->setObjectName(QStringLiteral("QueueList"));
    ResendButton = new QPushButton(QStringLiteral("Send again"), this);
    ResendButton->setObjectName(QStringLiteral("ResendButton"));
    DropButton = new QPushButton(QStringLiteral("Drop"), this);
    DropButton->setObjectName(QStringLiteral("DropButton"));
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedWidth(100);
    StatusBar1->setFrameShape(QFrame::StyledPanel);

    auto* queue = new QWidget(this);
    auto* queueLayout = new QVBoxLayout(queue);
    queueLayout->setContentsMargins(0, 0, 0, 0);
    queueLayout->addWidget(new QLabel(QStringLiteral("Waiting uploads"), queue));
    queueLayout->addWidget(QueueList);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ResendButton);
    buttons->addWidget(DropButton);
    buttons->addStretch();
    queueLayout->addLayout(buttons);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(WebBrowser1);
    splitter->addWidget(queue);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    layout->addWidget(StatusBar1);
    resize(640, 480);

    connect(&uploads_, &OnlineUploads::StateChanged, StatusBar1, &QLabel::setText);
    connect(&uploads_, &OnlineUploads::Started, this, [this](UploadKind, const QString&, const QString& request) {
        WebBrowser1->setPlainText(request);
    });
    connect(&uploads_, &OnlineUploads::Answered, this, [this](UploadKind, const QString& answer, bool) {
        WebBrowser1->appendPlainText(QStringLiteral("\n") + answer);
    });
    connect(&uploads_, &OnlineUploads::QueueChanged, this, &TfmSendToeQSL::RefreshQueue);
    connect(ResendButton, &QPushButton::clicked, this, [this] { uploads_.Resend(SelectedId()); });
    connect(DropButton, &QPushButton::clicked, this, [this] { uploads_.Drop(SelectedId()); });
    RefreshQueue();
}

void TfmSendToeQSL::Prepare(const QString& address) {
    setWindowTitle(QStringLiteral("Send to ") + address);
    WebBrowser1->clear();
}

qint64 TfmSendToeQSL::SelectedId() const {
    const QListWidgetItem* item = QueueList->currentItem();
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

void TfmSendToeQSL::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    RefreshQueue();
}

void TfmSendToeQSL::RefreshQueue() {
    // A hidden window is filled when it shows: a long queue is not listed at every change.
    if (!isVisible())
        return;
    const qint64 selected = SelectedId();
    QueueList->clear();
    for (const UploadEntry& entry : uploads_.Queue().Entries()) {
        QString text = ServiceName(ServiceOf(entry.Kind)) + QStringLiteral(" #") + QString::number(entry.Id);
        if (entry.Status == UploadEntry::State::Failed)
            text += QStringLiteral(" failed: ") + entry.Reply.simplified().left(120);
        else
            text += QStringLiteral(" waiting");
        auto* item = new QListWidgetItem(text, QueueList);
        item->setData(Qt::UserRole, entry.Id);
        if (entry.Id == selected)
            QueueList->setCurrentItem(item);
    }
}
