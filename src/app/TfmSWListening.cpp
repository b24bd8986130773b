#include "app/TfmSWListening.h"

#include "logbook/entry/SwlNotes.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

TfmSWListening::TfmSWListening(QString path, std::function<QString()> utcHour,
                               std::function<void(qint64)> tuneRig, QWidget* parent)
    : QWidget(parent, Qt::Window), path_(std::move(path)), utcHour_(std::move(utcHour)),
      tuneRig_(std::move(tuneRig)) {
    setObjectName(QStringLiteral("fmSWListening"));
    setWindowTitle(QStringLiteral("S.W.Listening"));
    setAttribute(Qt::WA_DeleteOnClose);
    SWListeningMemo.setObjectName(QStringLiteral("SWListeningMemo"));
    SWListeningMemo.setLineWrapMode(QPlainTextEdit::NoWrap);
    SWListeningMemo.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SWListeningMemo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SWListeningMemo.setTabChangesFocus(false);
    SWListeningMemo.setPlainText(SwlNotes::Load(path_).join(QLatin1Char('\n')));
    SaveBitBtn.setObjectName(QStringLiteral("SaveBitBtn"));
    SaveBitBtn.setText(QStringLiteral("OK"));
    SaveBitBtn.setEnabled(false);
    BitBtn2.setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2.setText(QStringLiteral("Cancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&SaveBitBtn);
    buttons->addWidget(&BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&SWListeningMemo);
    layout->addLayout(buttons);
    resize(520, 420);

    connect(&SWListeningMemo, &QPlainTextEdit::textChanged, this, [this] { SaveBitBtn.setEnabled(true); });
    connect(&SWListeningMemo, &QPlainTextEdit::selectionChanged, this,
            &TfmSWListening::SWListeningMemoSelectionChange);
    connect(&SaveBitBtn, &QPushButton::clicked, this, &TfmSWListening::SaveBitBtnClick);
    connect(&BitBtn2, &QPushButton::clicked, this, &QWidget::close);
}

void TfmSWListening::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    HighlightCurrentHour();
}

void TfmSWListening::HighlightCurrentHour() {
    const QStringList lines = SWListeningMemo.toPlainText().split(QLatin1Char('\n'));
    const QList<int> rows = SwlNotes::HourLines(lines, utcHour_ ? utcHour_() : QString());
    QList<QTextEdit::ExtraSelection> marks;
    QTextDocument* document = SWListeningMemo.document();
    for (int row : rows) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(document->findBlockByNumber(row));
        mark.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        mark.format.setForeground(Qt::blue);
        marks << mark;
    }
    SWListeningMemo.setExtraSelections(marks);
    if (!rows.isEmpty())
        SWListeningMemo.verticalScrollBar()->setValue(rows.first());
}

void TfmSWListening::SWListeningMemoSelectionChange() {
    const std::optional<qint64> hz =
        SwlNotes::SelectedFrequencyHz(SWListeningMemo.textCursor().selectedText());
    if (hz && tuneRig_)
        tuneRig_(*hz);
}

void TfmSWListening::SaveBitBtnClick() {
    if (!SwlNotes::Save(path_, SWListeningMemo.toPlainText().split(QLatin1Char('\n')))) {
        emit SaveFailed(QStringLiteral("The notes could not be written to %1").arg(path_));
        return;
    }
    close();
}
