#include "logbook/qsl/TfmQSL_jpg.h"

#include "core/QsoRecord.h"
#include "data/TAdm.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString kCardWindow = QStringLiteral("TfmQSL_jpg");
const QString kPictureKey = QStringLiteral("ShablonFileName");

} // namespace

TfmQSL_jpg::TfmQSL_jpg(FormStorage& storage, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), storage_(storage) {
    setObjectName(kCardWindow);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("fmQSL_jpg"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setMinimumSize(480, 300);
    Image1->setToolTip(QStringLiteral("Right click: choose the card's picture"));
    Image1->installEventFilter(this);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Panel1->setPalette(white);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setBold(true);
    auto* strip = new QGridLayout(Panel1);
    strip->setHorizontalSpacing(0);
    const auto valueLabel = [this](const char* name) {
        auto* label = new QLabel(Panel1);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    to_radioLabel2 = valueLabel("to_radioLabel2");
    DateLabel = valueLabel("DateLabel");
    TimeLabel = valueLabel("TimeLabel");
    MHzLabel = valueLabel("MHzLabel");
    RstLabel = valueLabel("RstLabel");
    ModeLabel = valueLabel("ModeLabel");
    const QList<QPair<const char*, QLabel*>> columns{{"To Radio", to_radioLabel2}, {"Date", DateLabel},
                                                      {"Time", TimeLabel},         {"MHz", MHzLabel},
                                                      {"RST", RstLabel},           {"Mode", ModeLabel}};
    int column = 0;
    for (const auto& [heading, value] : columns) {
        if (column > 0) {
            auto* line = new QFrame(Panel1);
            line->setFrameShape(QFrame::VLine);
            strip->addWidget(line, 0, column++, 2, 1);
        }
        auto* title = new QLabel(QString::fromLatin1(heading), Panel1);
        title->setFont(courier);
        title->setAlignment(Qt::AlignCenter);
        strip->addWidget(title, 0, column);
        value->setFont(courier);
        strip->addWidget(value, 1, column);
        strip->setColumnStretch(column++, 1);
    }

    Button1 = new QPushButton(QStringLiteral("Copy"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &TfmQSL_jpg::Button1Click);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(Image1, 1);
    layout->addWidget(Panel1);
    layout->addSpacing(6);
    layout->addWidget(Button1, 0, Qt::AlignRight);

    ChoosePicture = [this](const QString& current) {
        return QFileDialog::getOpenFileName(this, QString(), current,
                                            QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.gif)"));
    };
    storage_.RestoreGeometry(*this);
    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, this);
}

QString TfmQSL_jpg::ShablonFileName() const {
    return storage_.ReadValue(kCardWindow, kPictureKey, QString()).toString();
}

void TfmQSL_jpg::SetShablonFileName(const QString& path) {
    storage_.SaveValue(kCardWindow, kPictureKey, path);
    LoadPicture();
}

void TfmQSL_jpg::LoadPicture() {
    const QString path = ShablonFileName().trimmed();
    QPixmap picture;
    if (!path.isEmpty() && QFileInfo::exists(path))
        picture.load(path);
    Image1->setPixmap(picture);
}

void TfmQSL_jpg::ShowContact(const QsoRecord& qso) {
    to_radioLabel2->setText(qso.CallSign);
    DateLabel->setText(qso.QSODate.toString(QStringLiteral("dd.MM.yyyy")));
    TimeLabel->setText(qso.QSOTime);
    MHzLabel->setText(qso.QSOBand);
    RstLabel->setText(qso.QSOReportSent);
    ModeLabel->setText(qso.QSOMode);
}

QImage TfmQSL_jpg::CardImage() {
    const QRect card(Image1->geometry().topLeft(),
                     QPoint(Image1->geometry().right(), Panel1->geometry().bottom()));
    return grab(card).toImage();
}

void TfmQSL_jpg::Button1Click() {
    QApplication::clipboard()->setImage(CardImage());
}

bool TfmQSL_jpg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        const QString chosen = ChoosePicture ? ChoosePicture(ShablonFileName()) : QString();
        if (!chosen.isEmpty())
            SetShablonFileName(chosen);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfmQSL_jpg::showEvent(QShowEvent* event) {
    // Opening starts an empty strip; a window brought back from the task bar keeps its contact.
    if (!event->spontaneous()) {
        LoadPicture();
        for (QLabel* label : {to_radioLabel2, DateLabel, TimeLabel, MHzLabel, RstLabel, ModeLabel})
            label->clear();
    }
    QWidget::showEvent(event);
}

void TfmQSL_jpg::closeEvent(QCloseEvent* event) {
    storage_.SaveGeometry(*this);
    QWidget::closeEvent(event);
}
