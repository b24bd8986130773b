#include "awards/TfmAwardsExNewQSO.h"

#include "awards/AwardValuePicker.h"
#include "awards/NewQsoAwards.h"
#include "core/AwardRules.h"
#include "logbook/edit/CallsignExMarks.h"
#include "platform/IniDocument.h"
#include "widgets/GridRegistryLayout.h"

#include <algorithm>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QScreen>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

enum CallsignColumn { kAwardColumn = 0, kCommentColumn = 1 };
const QString kNewQsoGridLayoutKey = QStringLiteral("\\Software\\vornik_log\\AwardsGridNewQSO");

} // namespace

TfmAwardsExNewQSO::TfmAwardsExNewQSO(NewQsoAwards& awards, const QString& call, const QString& dxccPrefix,
                                     const QString& mainPrefix, QWidget* parent)
    : QWidget(parent, Qt::Tool), awards_(awards), call_(call.trimmed()) {
    setObjectName(QStringLiteral("fmAwardsExNewQSO"));
    setAttribute(Qt::WA_DeleteOnClose);
    AwardsGridNewQSO.setObjectName(QStringLiteral("AwardsGridNewQSO"));
    AwardsGridNewQSO.setColumnCount(3);
    AwardsGridNewQSO.setHorizontalHeaderLabels({QString(), QStringLiteral("Awards value"), QStringLiteral("Awards name")});
    AwardsGridNewQSO.setEditTriggers(QAbstractItemView::NoEditTriggers);
    AwardsGridNewQSO.setSelectionBehavior(QAbstractItemView::SelectRows);
    AwardsGridNewQSO.verticalHeader()->hide();
    AwardsGridNewQSO.horizontalHeader()->setStretchLastSection(true);
    CallsignExList.setObjectName(QStringLiteral("CallsignExList"));
    CallsignExList.setHeaderLabels({QStringLiteral("Awards name"), QStringLiteral("Comment")});
    CallsignExList.setRootIsDecorated(false);
    CallsignExList.setSortingEnabled(true);
    CallsignExList.sortByColumn(kAwardColumn, Qt::AscendingOrder);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Awadrs info from file 'Awards.ini' for atype=StateEx"), this));
    layout->addWidget(&AwardsGridNewQSO);
    layout->addWidget(new QLabel(QStringLiteral("Awadrs info from file 'AwardsEx.ini' for atype=callsignEx"), this));
    layout->addWidget(&CallsignExList);
    CloseButton.setObjectName(QStringLiteral("CloseButton"));
    CloseButton.setText(QStringLiteral("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(&CloseButton);
    layout->addLayout(buttons);
    connect(&CloseButton, &QPushButton::clicked, this, &QWidget::close);

    PickValue = [this](const QString& award, const QList<QPair<QString, QString>>& items,
                       const QString& value) -> std::optional<QString> {
        AwardValuePicker picker(QStringLiteral("AwardsEditExNewQSO"), award, items, QStringLiteral(" = "), value, this);
        if (picker.exec() != QDialog::Accepted)
            return std::nullopt;
        return picker.Value();
    };
    AskComment = [this](const QString& award, const QString& comment) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, award, QStringLiteral("Comment"), QLineEdit::Normal,
                                                   comment, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
    connect(&AwardsGridNewQSO, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { EditValue(row); });
    GridRegistryLayout::Attach(AwardsGridNewQSO).LoadFrom(kNewQsoGridLayoutKey);
    connect(&CallsignExList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { EditComment(item); });
    connect(&awards_, &NewQsoAwards::RowsChanged, this, &TfmAwardsExNewQSO::ShowRows);
    ShowRows();
    FillCallsignExList(dxccPrefix, mainPrefix);
    resize(480, 420);
}

void TfmAwardsExNewQSO::PlaceUnder(const QWidget& field) {
    QPoint at = field.mapToGlobal(QPoint(0, field.height()));
    if (const QScreen* screen = field.screen()) {
        const QRect free = screen->availableGeometry();
        const QSize size = frameGeometry().size().expandedTo(this->size());
        at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() + 1 - size.width())));
        // Too low for the screen: above the field rather than over it.
        if (at.y() + size.height() > free.bottom() + 1)
            at.setY(field.mapToGlobal(QPoint(0, 0)).y() - size.height());
        at.setY(std::max(at.y(), free.top()));
    }
    move(at);
}

void TfmAwardsExNewQSO::ShowRows() {
    const QList<AwardValueRow>& rows = awards_.Rows();
    AwardsGridNewQSO.setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        AwardsGridNewQSO.setItem(i, 0, new QTableWidgetItem(rows[i].Checked ? QStringLiteral("\u2713") : QString()));
        AwardsGridNewQSO.setItem(i, 1, new QTableWidgetItem(rows[i].Value));
        AwardsGridNewQSO.setItem(i, 2, new QTableWidgetItem(rows[i].Award));
    }
}

void TfmAwardsExNewQSO::FillCallsignExList(const QString& dxccPrefix, const QString& mainPrefix) {
    CallsignExList.clear();
    const IniDocument ini = IniDocument::Load(awards_.AwardsExIniPath());
    for (const CallsignAwardOffer& offer : FileAwardValues::Offers(ini, call_, dxccPrefix, mainPrefix)) {
        auto* item = new QTreeWidgetItem(&CallsignExList, {offer.Award, QString()});
        item->setCheckState(kAwardColumn, Qt::Unchecked);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    }
}

void TfmAwardsExNewQSO::EditValue(int row) {
    const QList<AwardValueRow>& rows = awards_.Rows();
    if (row < 0 || row >= rows.size() || rows[row].Award.isEmpty() || !PickValue)
        return;
    const QString award = rows[row].Award;
    if (const std::optional<QString> value = PickValue(award, awards_.Items(award), rows[row].Value))
        awards_.SetValue(row, *value);
}

void TfmAwardsExNewQSO::EditComment(QTreeWidgetItem* item) {
    if (!item || !AskComment)
        return;
    if (const std::optional<QString> comment = AskComment(item->text(kAwardColumn), item->text(kCommentColumn))) {
        item->setText(kCommentColumn, CallsignExMarks::CleanComment(*comment).left(255));
    }
}

QString TfmAwardsExNewQSO::PendingText() const {
    QList<CallsignAwardOffer> offers;
    for (int i = 0; i < CallsignExList.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = CallsignExList.topLevelItem(i);
        offers.append({item->text(kAwardColumn), item->text(kCommentColumn),
                       item->checkState(kAwardColumn) == Qt::Checked});
    }
    return FileAwardValues::PendingText(offers, call_);
}

void TfmAwardsExNewQSO::TickPending(const QString& pendingText) {
    for (const CallsignExRecord& record : CallsignExRecords::Parse(pendingText)) {
        if (record.Call.compare(call_, Qt::CaseInsensitive) != 0)
            continue;
        for (int i = 0; i < CallsignExList.topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = CallsignExList.topLevelItem(i);
            if (item->text(kAwardColumn) != record.Award)
                continue;
            item->setCheckState(kAwardColumn, Qt::Checked);
            // A ticked award without a comment carries the call in its place.
            item->setText(kCommentColumn, record.Comment == record.Call ? QString() : record.Comment);
        }
    }
}

bool TfmAwardsExNewQSO::event(QEvent* event) {
    // Esc belongs to this window: the main window's Esc shortcut reaches into
    // the tool windows it owns and would take the key first.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void TfmAwardsExNewQSO::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfmAwardsExNewQSO::closeEvent(QCloseEvent* event) {
    GridRegistryLayout::Attach(AwardsGridNewQSO).SaveTo(kNewQsoGridLayoutKey);
    emit Closing(PendingText());
    QWidget::closeEvent(event);
}
