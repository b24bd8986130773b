#include "logbook/edit/AutoCreditPage.h"

#include "core/QsoRecord.h"
#include "data/sql/DatabaseError.h"

#include <QAction>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>

AutoCreditPage::AutoCreditPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AutoCreditPage"));
    dxDBGrid1.setObjectName(QStringLiteral("dxDBGrid1"));
    dxDBGrid1.setColumnCount(6);
    dxDBGrid1.setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("Callsign"),
                                         QStringLiteral("QSODate"), QStringLiteral("QSOTime"),
                                         QStringLiteral("DigiBand"), QStringLiteral("QSOMode")});
    dxDBGrid1.setEditTriggers(QAbstractItemView::NoEditTriggers);
    dxDBGrid1.setSelectionBehavior(QAbstractItemView::SelectRows);
    dxDBGrid1.setSelectionMode(QAbstractItemView::SingleSelection);
    dxDBGrid1.verticalHeader()->hide();
    dxDBGrid1.horizontalHeader()->setStretchLastSection(true);
    dxDBGrid1.setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* add = new QAction(QStringLiteral("New"), &dxDBGrid1);
    auto* separator = new QAction(&dxDBGrid1);
    separator->setSeparator(true);
    auto* remove = new QAction(QStringLiteral("Delete"), &dxDBGrid1);
    dxDBGrid1.addActions({add, separator, remove});
    connect(add, &QAction::triggered, this, &AutoCreditPage::NewClick);
    connect(remove, &QAction::triggered, this, &AutoCreditPage::DeleteClick);
    // The commands stand as buttons too: an empty list does not say it has a menu.
    NewButton.setObjectName(QStringLiteral("NewButton"));
    NewButton.setText(QStringLiteral("New"));
    DeleteButton.setObjectName(QStringLiteral("DeleteButton"));
    DeleteButton.setText(QStringLiteral("Delete"));
    connect(&NewButton, &QPushButton::clicked, this, &AutoCreditPage::NewClick);
    connect(&DeleteButton, &QPushButton::clicked, this, &AutoCreditPage::DeleteClick);
    connect(&dxDBGrid1, &QTableWidget::currentCellChanged, this, &AutoCreditPage::UpdateButtons);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(&NewButton);
    buttons->addWidget(&DeleteButton);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(&dxDBGrid1);
    UpdateButtons();
    Confirm = [this](const QString& question) {
        return QMessageBox::question(this, QStringLiteral("Confirmation"), question,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
}

void AutoCreditPage::ShowQso(const QsoRecord& qso, bool loaded) {
    key_ = loaded ? std::optional<AutoCreditKey>(AutoCreditKey::Of(qso)) : std::nullopt;
    Refresh();
}

void AutoCreditPage::Refresh() {
    rows_.clear();
    try {
        if (awards_ && key_)
            rows_ = AutoCredits(*awards_).OfQso(*key_);
    } catch (const DatabaseError& error) {
        if (ShowError)
            ShowError(error.Message());
    }
    dxDBGrid1.setRowCount(int(rows_.size()));
    for (int i = 0; i < rows_.size(); ++i) {
        const AutoCreditRow& row = rows_[i];
        const QStringList cells{row.Description, row.Key.Callsign, row.Key.QSODate.toString(Qt::ISODate),
                                row.Key.QSOTime, QString::number(row.Key.DigiBand, 'g', 10), row.Key.QSOMode};
        for (int column = 0; column < cells.size(); ++column)
            dxDBGrid1.setItem(i, column, new QTableWidgetItem(cells[column]));
    }
    UpdateButtons();
}

void AutoCreditPage::UpdateButtons() {
    NewButton.setEnabled(awards_ && key_);
    DeleteButton.setEnabled(awards_ && dxDBGrid1.currentRow() >= 0 && dxDBGrid1.currentRow() < rows_.size());
}

void AutoCreditPage::NewClick() {
    if (!awards_ || !key_ || !ChooseAward)
        return;
    const std::optional<qint64> award = ChooseAward();
    if (!award)
        return;
    try {
        AutoCredits(*awards_).Credit(*award, *key_);
    } catch (const DatabaseError& error) {
        if (ShowError)
            ShowError(error.Message());
    }
    Refresh();
}

void AutoCreditPage::DeleteClick() {
    const int row = dxDBGrid1.currentRow();
    if (!awards_ || row < 0 || row >= rows_.size())
        return;
    if (Confirm && !Confirm(QStringLiteral("Delete Auto credit for the award: ") + rows_[row].Description +
                            QStringLiteral(" ?")))
        return;
    try {
        AutoCredits(*awards_).Delete(rows_[row].Id);
    } catch (const DatabaseError& error) {
        if (ShowError)
            ShowError(error.Message());
    }
    Refresh();
}
