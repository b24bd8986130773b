#include "digimode/window/TfmMultiMode.h"

#include "digimode/window/MultiModePlan.h"
#include "widgets/EventFilterRemoval.h"
#include "widgets/TextLineHeight.h"

#include <QEvent>
#include <QGridLayout>

TfmMultiMode::TfmMultiMode(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("fmMultiMode"));
    setWindowTitle(QStringLiteral("MultiMode"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(1);
    grid->setContentsMargins(2, 2, 2, 2);
    for (int p = 1; p <= kRows; ++p) {
        auto& label = labels_[size_t(p - 1)];
        label = std::make_unique<QLabel>(QString::number(p));
        label->setAlignment(Qt::AlignCenter);
        auto& row = rows_[size_t(p - 1)];
        row = std::make_unique<RxTextView>();
        row->setObjectName(QStringLiteral("RxWindow%1").arg(p));
        row->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        row->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        row->setLineWrapMode(QPlainTextEdit::NoWrap);
        // A thin margin around the one line: a row that cannot hold its line with
        // the margins scrolls past the end of its text and shows nothing.
        row->document()->setDocumentMargin(1);
        row->SetFollowCaret(true);
        row->setFocusPolicy(Qt::NoFocus);
        row->viewport()->installEventFilter(this);
        grid->addWidget(label.get(), p - 1, 0);
        grid->addWidget(row.get(), p - 1, 1);
    }
    grid->setColumnStretch(1, 1);
    resize(700, 12 * 24);
}

TfmMultiMode::~TfmMultiMode() {
    RemoveEventFilters(*this);
}

void TfmMultiMode::ApplyColors(const QColor& background, const QColor& text, const QFont& font) {
    for (auto& row : rows_) {
        QPalette palette = row->palette();
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Text, text);
        row->setPalette(palette);
        row->setFont(font);
        const int height = TextLineHeight(QFontMetrics(font)) + 2 * row->frameWidth() + 4;
        row->setFixedHeight(height);
    }
}

void TfmMultiMode::showEvent(QShowEvent* event) {
    for (auto& row : rows_)
        row->clear();
    QWidget::showEvent(event);
}

bool TfmMultiMode::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int p = 1; p <= kRows; ++p) {
            if (rows_[size_t(p - 1)]->viewport() == watched) {
                FTransferText = MultiModePlan::TransferText(rows_[size_t(p - 1)]->toPlainText());
                emit RowDoubleClicked(p);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
