#include "awards/AwardsPanel.h"

#include "awards/AwardValuePicker.h"
#include "platform/IniDocument.h"
#include "widgets/GridLayoutStore.h"
#include "widgets/GridRegistryLayout.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace {

QString PanelGridLayoutKey() {
    return GridLayoutStore::CommonKey(QStringLiteral("AwardsGrid"));
}

} // namespace

AwardsPanel::AwardsPanel(QString awardsIniPath, QWidget* parent)
    : QWidget(parent), awardsIniPath_(std::move(awardsIniPath)) {
    setObjectName(QStringLiteral("AwardsPanel"));
    AwardsLabels.setObjectName(QStringLiteral("AwardsLabels"));
    AwardsLabels.setTextInteractionFlags(Qt::TextSelectableByMouse);
    AwardsGrid.setObjectName(QStringLiteral("AwardsGrid"));
    AwardsGrid.setColumnCount(3);
    AwardsGrid.setHorizontalHeaderLabels({QString(), QStringLiteral("Awards value"), QStringLiteral("Awards name")});
    AwardsGrid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    AwardsGrid.setSelectionBehavior(QAbstractItemView::SelectRows);
    AwardsGrid.verticalHeader()->hide();
    AwardsGrid.horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&AwardsLabels);
    layout->addWidget(&AwardsGrid, 1);
    PickValue = [this](const QString& award, const QList<QPair<QString, QString>>& items,
                       const QString& value) -> std::optional<QString> {
        AwardValuePicker picker(QStringLiteral("AwardsEditEx"), award, items, QStringLiteral("="), value, this);
        if (picker.exec() != QDialog::Accepted)
            return std::nullopt;
        return picker.Value();
    };
    connect(&AwardsGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { EditValue(row); });
    GridRegistryLayout::Attach(AwardsGrid).LoadFrom(PanelGridLayoutKey());
}

AwardsPanel::~AwardsPanel() {
    GridRegistryLayout::Attach(AwardsGrid).SaveTo(PanelGridLayoutKey());
}

void AwardsPanel::ShowLogQsoAwards(const QsoRecord& qso) {
    qso_ = qso;
    QStringList parts{qso.CallSign,      qso.QSOBand,          qso.QSOMode,
                      qso.QSODate.toString(Qt::ISODate), qso.QSOTime, qso.QSOReportSent,
                      qso.QSOReportRecived, qso.OMName,    qso.OMQTH};
    AwardsLabels.setText(parts.join(QStringLiteral("  |  ")));
    rows_ = FileAwardValues::Rows(IniDocument::Load(awardsIniPath_), qso.DXCCPrefix.trimmed(),
                                  qso.MainPrefix.trimmed(), qso.AwardsEx);
    ShowRows();
}

void AwardsPanel::ShowRows() {
    AwardsGrid.setRowCount(int(rows_.size()));
    for (int i = 0; i < rows_.size(); ++i) {
        AwardsGrid.setItem(i, 0, new QTableWidgetItem(rows_[i].Checked ? QStringLiteral("\u2713") : QString()));
        AwardsGrid.setItem(i, 1, new QTableWidgetItem(rows_[i].Value));
        AwardsGrid.setItem(i, 2, new QTableWidgetItem(rows_[i].Award));
    }
}

void AwardsPanel::EditValue(int row) {
    if (!qso_ || row < 0 || row >= rows_.size() || rows_[row].Award.isEmpty() || !PickValue)
        return;
    const QString award = rows_[row].Award;
    const std::optional<QString> value =
        PickValue(award, FileAwardValues::Items(IniDocument::Load(awardsIniPath_), award), rows_[row].Value);
    if (!value)
        return;
    rows_[row].Value = *value;
    const QString memo = FileAwardValues::Memo(rows_);
    if (StoreMemo)
        StoreMemo(qso_->UnUsedIndex, memo);
    qso_->AwardsEx = memo;
    ShowRows();
}
