#include "logbook/qsl/TfmManager.h"

#include "core/CallsignRules.h"
#include "widgets/EntryFieldHelpers.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

class ManagerRowsModel final : public QAbstractTableModel {
public:
    ManagerRowsModel(const QList<QslManagerLookup::Row>& rows, QObject* parent)
        : QAbstractTableModel(parent), rows_(rows) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const QslManagerLookup::Row& row = rows_.at(index.row());
        switch (index.column()) {
        case 0:
            return row.Call;
        case 1:
            return row.Manager;
        case 2:
            return row.Years;
        default:
            return row.Notes;
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char* const titles[] = {"Call", "Manager", "Years", "Notes"};
        return section >= 0 && section < 4 ? QString::fromLatin1(titles[section]) : QVariant();
    }

private:
    const QList<QslManagerLookup::Row>& rows_;
};

} // namespace

TfmManager::TfmManager(QList<QslManagerLookup::Row> rows, const QString& call, QWidget* parent)
    : QDialog(parent), rows_(std::move(rows)) {
    setObjectName(QStringLiteral("TfmManager"));
    setWindowTitle(QStringLiteral("QSL Manager"));
    Callsign = new QLineEdit(this);
    Callsign->setObjectName(QStringLiteral("Callsign"));
    ManagerGrid = new QTableView(this);
    ManagerGrid->setObjectName(QStringLiteral("ManagerGrid"));
    ManagerGrid->setModel(new ManagerRowsModel(rows_, ManagerGrid));
    ManagerGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ManagerGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ManagerGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ManagerGrid->verticalHeader()->hide();
    ManagerGrid->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Callsign);
    layout->addWidget(ManagerGrid, 1);
    layout->addWidget(buttons);
    resize(560, 420);

    connect(Callsign, &QLineEdit::textEdited, Callsign, [this] { FixRussianLayoutDxEdit(*Callsign); });
    connect(Callsign, &QLineEdit::textChanged, this, &TfmManager::CallsignChange);
    connect(ManagerGrid, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Callsign->setText(call.trimmed().toUpper());
    if (Callsign->text().isEmpty())
        Callsign->setText(QStringLiteral("CALLSIGN"));
}

int TfmManager::FirstRowStartingWith(const QString& text) const {
    if (text.isEmpty())
        return -1;
    const auto first = std::lower_bound(rows_.begin(), rows_.end(), text,
                                        [](const QslManagerLookup::Row& row, const QString& wanted) {
                                            return row.Call.compare(wanted, Qt::CaseInsensitive) < 0;
                                        });
    if (first == rows_.end() || !first->Call.startsWith(text, Qt::CaseInsensitive))
        return -1;
    return int(first - rows_.begin());
}

void TfmManager::CallsignChange(const QString& text) {
    const QString call = text.trimmed().left(QslManagerLookup::CallWidth);
    int row = FirstRowStartingWith(call);
    if (row < 0) {
        QString home = call;
        ExtractBaseCallsign(home);
        row = FirstRowStartingWith(home);
    }
    if (row >= 0)
        ManagerGrid->setCurrentIndex(ManagerGrid->model()->index(row, 0));
}

int TfmManager::CurrentRow() const {
    const QModelIndex current = ManagerGrid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString TfmManager::ChosenManager() const {
    const int row = CurrentRow();
    return row >= 0 ? rows_.at(row).Manager : QString();
}
