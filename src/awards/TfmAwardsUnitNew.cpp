#include "awards/TfmAwardsUnitNew.h"

#include "awards/AwardApplicationSheet.h"
#include "awards/AwardCrossTabPrint.h"
#include "awards/AwardManagerStatistics.h"
#include "awards/AwardOutputFiles.h"
#include "core/ProgressJob.h"
#include "core/ProgressSink.h"
#include "core/BandTable.h"
#include "core/FrequencyConversion.h"
#include "data/ModeTable.h"
#include "data/awards/AwardTable.h"
#include "data/settings/TIni.h"
#include "data/sql/SqlExecutor.h"
#include "widgets/ColorRef.h"
#include "widgets/FormStorage.h"
#include "widgets/XlsxTableWriter.h"
#include "platform/DataFolder.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QGridLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString kAwardForm = QStringLiteral("AwardForm");
const QString kManagerSettingsWindow = QStringLiteral("TfmEditNewQso");

// Captions of the active columns and the log columns they add.
const QList<QPair<QString, QString>>& ActiveColumns() {
    static const QList<QPair<QString, QString>> columns{
        {"Call-Sign", "CallSign"}, {"Name", "OMName"},   {"QTH", "OMQTH"},       {"DXCCPrefix", "DXCCPrefix"},
        {"Prefix", "MainPrefix"},  {"State", "State"},   {"Grid", "Grid"},       {"IOTA", "IOTA"},
        {"CQ", "CQZone"},          {"ITU", "ITUZone"},   {"Mode", "QSOMode"},    {"State1", "State1"},
        {"State2", "State2"},      {"State3", "State3"}, {"State4", "State4"},   {"Continent", "Continent"}};
    return columns;
}

// The codes of the legend boxes, their captions and the labels beside them.
const std::array<std::array<const char*, 3>, 4> kLegend{{{"Wkd", "Wkd", "QSO complete"},
                                                       {"Wkd.", "Wkd", "QSO complete & send QSL"},
                                                       {"Cfm", "Cfm", "QSO confirm"},
                                                       {"Cfm.", "Cfm", "QSO confirm & send QSL"}}};
// The codes of the legend pictures Image1 to Image5.
const std::array<const char*, 5> kPictureCodes{"Cfm", "Cfm.", "Wkd", "Wkd.", "Auto"};
const int kDefaultBackgrounds[] = {14737632, 16448000, 65280, 16448000};

void FillCheckList(QListWidget& list, const QStringList& texts) {
    list.clear();
    for (const QString& text : texts) {
        auto* item = new QListWidgetItem(text, &list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

} // namespace

TfmAwardsUnitNew::TfmAwardsUnitNew(const SqlExecutor& logs, const SqlExecutor& awards, FormStorage& storage,
                                   QString currentTable, const QString& statisticIni, QWidget* parent)
    : QWidget(parent, Qt::Window), logs_(logs), awards_(awards), storage_(storage),
      currentTable_(std::move(currentTable)), statisticIni_(statisticIni) {
    setObjectName(QStringLiteral("TfmAwardsUnitNew"));
    setWindowTitle(QStringLiteral("Awards manager"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(765, 543);
    setMinimumSize(765, 460);

    for (const AwardTable::Award& award : AwardTable(awards_).Awards())
        RxDBLookupCombo1.addItem(award.Description, award.Id);
    RxDBLookupCombo1.setMaxVisibleItems(20);
    CBStatisticfor.setChecked(true);
    cbAll.setChecked(true);
    rgLogs.addItems({QStringLiteral("All"), QStringLiteral("Current"), QStringLiteral("Current Log Set")});
    rgLogs.setCurrentIndex(storage_.ReadValue(kAwardForm, QStringLiteral("rgLogs_ItemIndex"), 2).toInt());
    cbDetail.setChecked(storage_.ReadValue(kAwardForm, QStringLiteral("cbDetail_Checked"), false).toBool());
    rgShowValidDX.addItems({QStringLiteral("All"), QStringLiteral("Deleted"), QStringLiteral("Active")});
    rgShowValidDX.setCurrentIndex(storage_.ReadValue(kManagerSettingsWindow, QStringLiteral("ShowValidDX"), 0).toInt());
    QStringList captions;
    for (const auto& column : ActiveColumns())
        captions << column.first;
    FillCheckList(CBActivecolumns, captions);
    QStringList modes;
    for (const ModeTable::Entry& mode : ModeTable::AllModes(logs_))
        modes << mode.Mode;
    FillCheckList(clbModes, modes);
    FillCheckList(clbContinent, {"AF", "AN", "AS", "EU", "NA", "SA", "OC"});
    DBGrid1.setModel(&model_);
    codeDelegate_ = new AwardCodeDelegate(&DBGrid1);
    DBGrid1.setItemDelegate(codeDelegate_);
    DizainStatistic.setChecked(storage_.ReadValue(kManagerSettingsWindow, QStringLiteral("DizainStatistic"), 1).toInt() == 1);
    DizainStatistic.setEnabled(!cbDetail.isChecked());
    ChooseColor = [this](const QColor& current) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current, this);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };
    DBGrid1.setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1.setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1.verticalHeader()->setDefaultSectionSize(16);
    DBGridEh1.setColumnCount(3);
    DBGridEh1.setHorizontalHeaderLabels({QStringLiteral("Band"), QStringLiteral("Wkd"), QStringLiteral("Cfm")});
    DBGridEh1.setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1.verticalHeader()->hide();

    auto* options = new QFormLayout;
    auto* chooser = new QHBoxLayout;
    chooser->addWidget(&CBStatisticfor);
    chooser->addWidget(&RxDBLookupCombo1, 1);
    chooser->addWidget(&SpeedButton1);
    options->addRow(chooser);
    options->addRow(&cbAll);
    options->addRow(QStringLiteral("Logs"), &rgLogs);
    options->addRow(&cbUseeQSL);
    options->addRow(&cbUseeLotW);
    options->addRow(&cbUseeQSLcc);
    options->addRow(QStringLiteral("Show Valid DX(for DXCC)"), &rgShowValidDX);
    options->addRow(&cbDetail);
    options->addRow(QStringLiteral("Search...."), &edFind);
    auto* lists = new QHBoxLayout;
    lists->addWidget(&CBActivecolumns);
    lists->addWidget(&clbModes);
    lists->addWidget(&clbContinent);
    auto* totals = new QFormLayout;
    totals->addRow(QStringLiteral("Wkd"), &WkdLbl);
    totals->addRow(QStringLiteral("Cfm"), &CfmLbl);
    totals->addRow(QStringLiteral("Listed"), &ListedLbl);
    auto* left = new QVBoxLayout;
    left->addLayout(options);
    left->addLayout(lists, 1);
    left->addLayout(totals);
    left->addWidget(&DBGridEh1, 1);
    left->addWidget(&RzBitBtn2);
    auto* controls = new QWidget;
    controls->setLayout(left);
    controls->setMaximumWidth(320);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(controls);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(&BitBtn2);
    buttons->addWidget(&RzBitBtn1);
    buttons->addStretch();
    buttons->addWidget(&BitBtn1);
    auto* right = new QVBoxLayout;
    right->addWidget(&DBGrid1, 1);
    right->addWidget(BuildLegend());
    right->addLayout(buttons);
    layout->addLayout(right, 1);

    connect(&SpeedButton1, &QPushButton::clicked, this, &TfmAwardsUnitNew::RefreshStatistic);
    connect(&RzBitBtn2, &QPushButton::clicked, this, [this] {
        const QString path = ExportCrossTab(QDateTime::currentDateTime());
        if (!path.isEmpty())
            emit SheetWritten(path);
    });
    connect(&BitBtn1, &QPushButton::clicked, this, [this] {
        const auto job = [this] {
            NullProgress unwatched;
            const QString path =
                ExportAwardApplication(QDateTime::currentDateTime(), progress_ ? *progress_ : unwatched);
            if (!path.isEmpty())
                emit SheetWritten(path);
        };
        if (!progress_ || !progress_->RunRoutineAsJob(ProgressJob::ExportAwardApplication, job))
            job();
    });
    connect(&BitBtn2, &QPushButton::clicked, this, &TfmAwardsUnitNew::OpenBandsManager);
    connect(&RzBitBtn1, &QPushButton::clicked, this, &TfmAwardsUnitNew::PrintCrossTab);
    connect(&DizainStatistic, &QCheckBox::clicked, this, [this](bool checked) {
        storage_.SaveValue(kManagerSettingsWindow, QStringLiteral("DizainStatistic"), checked ? 1 : 0);
        ApplyLegend();
    });
    connect(&cbDetail, &QCheckBox::toggled, this, [this](bool detail) { DizainStatistic.setEnabled(!detail); });
    connect(&RxDBLookupCombo1, qOverload<int>(&QComboBox::activated), this, [this] {
        ShowAwardFlags();
        RefreshStatistic();
    });
    connect(&RxDBLookupCombo1, qOverload<int>(&QComboBox::currentIndexChanged), this, &TfmAwardsUnitNew::ShowAwardFlags);
    const auto closeResults = [this] {
        model_.Clear();
        refreshed_.reset();
    };
    connect(&rgLogs, qOverload<int>(&QComboBox::activated), this, closeResults);
    for (QCheckBox* box : {&cbUseeQSL, &cbUseeLotW, &cbUseeQSLcc}) {
        connect(box, &QCheckBox::clicked, this, [this] {
            StoreAwardFlags();
            model_.Clear();
            refreshed_.reset();
        });
    }
    connect(&rgShowValidDX, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        storage_.SaveValue(kManagerSettingsWindow, QStringLiteral("ShowValidDX"), index);
        ApplyLegend();
    });
    const auto modeSwitch = [this] {
        const bool award = CBStatisticfor.isChecked();
        RxDBLookupCombo1.setEnabled(award);
        clbModes.setEnabled(award);
        CBActivecolumns.item(0)->setCheckState(award ? Qt::Unchecked : Qt::Checked);
    };
    connect(&CBStatisticfor, &QCheckBox::clicked, this, modeSwitch);
    connect(&cbAll, &QCheckBox::clicked, this, modeSwitch);
    connect(&edFind, &QLineEdit::textEdited, this, &TfmAwardsUnitNew::FindRow);
    connect(&DBGrid1, &QTableView::doubleClicked, this, &TfmAwardsUnitNew::DrillDown);
    ShowAwardFlags();
    ApplyLegend();
}

QWidget* TfmAwardsUnitNew::BuildLegend() {
    auto* legend = new QWidget;
    auto* grid = new QGridLayout(legend);
    grid->setContentsMargins(0, 0, 0, 0);
    background1 = PopupMenu1.addAction(QStringLiteral("Background color"));
    background1->setObjectName(QStringLiteral("background1"));
    Fontcolor1 = PopupMenu1.addAction(QStringLiteral("Font color"));
    Fontcolor1->setObjectName(QStringLiteral("Fontcolor1"));
    connect(background1, &QAction::triggered, this, [this] { EditLegendColour(true); });
    connect(Fontcolor1, &QAction::triggered, this, [this] { EditLegendColour(false); });
    for (int i = 0; i < 4; ++i) {
        QLineEdit& box = LegendBoxes[std::size_t(i)];
        box.setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        box.setText(QString::fromLatin1(kLegend[std::size_t(i)][1]));
        box.setReadOnly(true);
        box.setFixedWidth(40);
        box.setCursor(Qt::ArrowCursor);
        box.setContextMenuPolicy(Qt::CustomContextMenu);
        connect(&box, &QLineEdit::customContextMenuRequested, this, [this, i, &box](const QPoint& at) {
            FLegendBox = i + 1;
            PopupMenu1.popup(box.mapToGlobal(at));
        });
    }
    for (int i = 0; i < 5; ++i) {
        QLabel& picture = LegendPictures[std::size_t(i)];
        picture.setObjectName(QStringLiteral("Image%1").arg(i + 1));
        picture.setPixmap(AwardCodePictures::Picture(QString::fromLatin1(kPictureCodes[std::size_t(i)])));
    }
    // Two rows under the grid: the worked codes and "Auto", then the confirmed codes and the design switch.
    const auto place = [grid](QWidget* box, QLabel& picture, const QString& label, int row, int column) {
        auto* cell = new QHBoxLayout;
        if (box)
            cell->addWidget(box);
        cell->addWidget(&picture);
        cell->addWidget(new QLabel(label));
        cell->addStretch();
        grid->addLayout(cell, row, column);
    };
    // Pictures Image1 to Image4 show "Cfm", "Cfm.", "Wkd", "Wkd."; the boxes "Wkd", "Wkd.", "Cfm", "Cfm.".
    const int pictureOfBox[] = {2, 3, 0, 1};
    for (int i = 0; i < 4; ++i)
        place(&LegendBoxes[std::size_t(i)], LegendPictures[std::size_t(pictureOfBox[i])],
              QString::fromLatin1(kLegend[std::size_t(i)][2]), i / 2, i % 2);
    place(nullptr, LegendPictures[4], QStringLiteral("Auto"), 0, 2);
    grid->addWidget(&DizainStatistic, 1, 2);
    return legend;
}

void TfmAwardsUnitNew::EditLegendColour(bool background) {
    if (FLegendBox < 1 || FLegendBox > 4 || !ChooseColor)
        return;
    const QString key = QStringLiteral("St_Edit%1_%2").arg(FLegendBox).arg(background ? "Color" : "Font_Color");
    const int stored =
        storage_.ReadValue(kManagerSettingsWindow, key, background ? kDefaultBackgrounds[FLegendBox - 1] : 0).toInt();
    const std::optional<QColor> chosen = ChooseColor(ColorFromColorRef(stored));
    if (!chosen)
        return;
    storage_.SaveValue(kManagerSettingsWindow, key, ColorRefFromColor(*chosen));
    ApplyLegend();
}

void TfmAwardsUnitNew::ApplyLegend() {
    std::array<std::pair<QColor, QColor>, 4> colours;
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        colours[std::size_t(i)] = {
            ColorFromColorRef(
                storage_.ReadValue(kManagerSettingsWindow, "St_Edit" + n + "_Color", kDefaultBackgrounds[i]).toInt()),
            ColorFromColorRef(storage_.ReadValue(kManagerSettingsWindow, "St_Edit" + n + "_Font_Color", 0).toInt())};
        QLineEdit& box = LegendBoxes[std::size_t(i)];
        QPalette palette = box.palette();
        palette.setColor(QPalette::Base, colours[std::size_t(i)].first);
        palette.setColor(QPalette::Text, colours[std::size_t(i)].second);
        box.setPalette(palette);
    }
    model_.SetCodeColours(colours);
    const bool pictures = DizainStatistic.isChecked();
    codeDelegate_->SetPictures(pictures);
    for (QLineEdit& box : LegendBoxes)
        box.setVisible(!pictures);
    for (QLabel& picture : LegendPictures)
        picture.setVisible(pictures);
    DBGrid1.viewport()->update();
}

void TfmAwardsUnitNew::PrintCrossTab() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    const QString title = CBStatisticfor.isChecked() ? RxDBLookupCombo1.currentText() : windowTitle();
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this, title](QPrinter* paper) { AwardCrossTabPrint::Print(*paper, model_, title); });
    if (ExecDialog)
        ExecDialog(preview);
    else
        preview.exec();
}

TfmAwardsUnitNew::~TfmAwardsUnitNew() = default;

// The settings store may be gone when the main window's children go, so the
// choices are kept when the window closes.
void TfmAwardsUnitNew::closeEvent(QCloseEvent* event) {
    SaveColumnWidths();
    storage_.SaveValue(kAwardForm, QStringLiteral("rgLogs_ItemIndex"), rgLogs.currentIndex());
    storage_.SaveValue(kAwardForm, QStringLiteral("cbDetail_Checked"), cbDetail.isChecked());
    QWidget::closeEvent(event);
}

bool TfmAwardsUnitNew::ChooseAward(const QString& description) {
    const int index = RxDBLookupCombo1.findText(description, Qt::MatchFixedString);
    if (index < 0)
        return false;
    RxDBLookupCombo1.setCurrentIndex(index);
    return true;
}

qint64 TfmAwardsUnitNew::CurrentAwardId() const {
    return RxDBLookupCombo1.currentData().toLongLong();
}

void TfmAwardsUnitNew::ShowAwardFlags() {
    const QVariantMap award = AwardTable(awards_).Read(CurrentAwardId());
    cbUseeQSL.setChecked(award.value(QStringLiteral("UseeQSL"), -1).toInt() != 0);
    cbUseeLotW.setChecked(award.value(QStringLiteral("UseeLotW"), -1).toInt() != 0);
    cbUseeQSLcc.setChecked(award.value(QStringLiteral("UseeQSLcc"), -1).toInt() != 0);
    rgShowValidDX.setEnabled(award.value(QStringLiteral("Type")).toString().trimmed().compare("DXCC", Qt::CaseInsensitive) == 0);
}

void TfmAwardsUnitNew::StoreAwardFlags() {
    if (CurrentAwardId() <= 0)
        return;
    awards_.Exec(QStringLiteral("UPDATE Statistic SET UseeQSL = :q, UseeLotW = :l, UseeQSLcc = :e WHERE Id = :id"),
                 {{QStringLiteral("q"), cbUseeQSL.isChecked() ? -1 : 0},
                  {QStringLiteral("l"), cbUseeLotW.isChecked() ? -1 : 0},
                  {QStringLiteral("e"), cbUseeQSLcc.isChecked() ? -1 : 0},
                  {QStringLiteral("id"), CurrentAwardId()}});
}

QStringList TfmAwardsUnitNew::Ticked(const QListWidget& list) const {
    QStringList ticked;
    for (int i = 0; i < list.count(); ++i) {
        if (list.item(i)->checkState() == Qt::Checked)
            ticked << list.item(i)->text();
    }
    return ticked;
}

void TfmAwardsUnitNew::RefreshStatistic() {
    SpeedButton1.setEnabled(false);
    const auto enable = qScopeGuard([this] { SpeedButton1.setEnabled(true); });
    SaveColumnWidths();
    WkdLbl.setText(QStringLiteral("0"));
    ListedLbl.setText(QStringLiteral("0"));
    CfmLbl.setText(QStringLiteral("0"));
    model_.Clear();
    refreshed_.reset();
    DBGridEh1.setRowCount(0);

    AwardManagerChoice choice;
    if (CBStatisticfor.isChecked())
        choice.AwardId = CurrentAwardId();
    bandList_.clear();
    for (const TBandRecord& band : ProgramBandTable().Rows()) {
        if (band.Statistic == 1 && !band.MhzText.trimmed().isEmpty())
            bandList_ << band.MhzText.trimmed();
    }
    choice.BandColumns = bandList_;
    choice.Logs = rgLogs.currentIndex();
    choice.CurrentTable = currentTable_;
    choice.AllItems = cbAll.isChecked();
    choice.Detail = cbDetail.isChecked();
    choice.Kinds = {cbUseeQSL.isChecked(), cbUseeLotW.isChecked(), cbUseeQSLcc.isChecked()};
    choice.ShowValidDx = rgShowValidDX.currentIndex();
    choice.Modes = Ticked(clbModes);
    choice.Continents = Ticked(clbContinent);
    const QStringList captions = Ticked(CBActivecolumns);
    for (const auto& [caption, column] : ActiveColumns()) {
        if (captions.contains(caption))
            choice.ExtraColumns << column;
    }
    if (!choice.AwardId && choice.ExtraColumns.isEmpty()) {
        CBActivecolumns.item(0)->setCheckState(Qt::Checked);
        return;
    }
    const AwardManagerResult result = AwardManagerStatistics::Refresh(logs_.Handle(), choice);
    if (!result.Table) {
        emit Refused(result.Message);
        return;
    }
    model_.SetTable(*result.Table, !choice.AwardId);
    refreshed_ = choice;
    if (choice.AwardId) {
        WkdLbl.setText(QString::number(result.Table->Worked));
        CfmLbl.setText(QString::number(result.Table->Confirmed));
    }
    ListedLbl.setText(QString::number(result.Table->Rows.size()));
    DBGridEh1.setRowCount(int(result.Table->Bands.size()));
    for (int i = 0; i < result.Table->Bands.size(); ++i) {
        const AwardCrossTab::BandTotal& band = result.Table->Bands.at(i);
        DBGridEh1.setItem(i, 0, new QTableWidgetItem(band.Band));
        DBGridEh1.setItem(i, 1, new QTableWidgetItem(QString::number(band.Worked)));
        DBGridEh1.setItem(i, 2, new QTableWidgetItem(QString::number(band.Confirmed)));
    }
    TIni widths;
    widths.SetFilename(statisticIni_);
    for (int c = 0; c < model_.columnCount(); ++c) {
        const QString title = model_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (model_.IsBandColumn(c + (choice.AwardId ? 0 : 2)) || title == QLatin1String("Qty"))
            DBGrid1.setColumnWidth(c, cbDetail.isChecked() ? 40 : 34);
        else
            DBGrid1.setColumnWidth(c, widths.ReadInteger(QStringLiteral("GridColumns"), title,
                                                         title == QLatin1String("Description") ? 170 : 70));
    }
}

void TfmAwardsUnitNew::SaveColumnWidths() {
    if (!model_.IsOpen() || statisticIni_.isEmpty())
        return;
    TIni widths;
    widths.SetFilename(statisticIni_);
    for (int c = 0; c < model_.columnCount(); ++c) {
        const QString title = model_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (title == QLatin1String("Qty"))
            break;
        widths.WriteInteger(QStringLiteral("GridColumns"), title, DBGrid1.columnWidth(c));
    }
}

void TfmAwardsUnitNew::FindRow(const QString& text) {
    if (!model_.IsOpen() || text.isEmpty())
        return;
    for (int r = 0; r < model_.rowCount(); ++r) {
        if (model_.index(r, 0).data().toString().startsWith(text, Qt::CaseInsensitive)) {
            DBGrid1.selectRow(r);
            DBGrid1.scrollTo(model_.index(r, 0));
            return;
        }
    }
}

void TfmAwardsUnitNew::DrillDown(const QModelIndex& index) {
    if (!CBStatisticfor.isChecked() || !model_.IsOpen() || !index.isValid())
        return;
    const QString key = model_.index(index.row(), 0).data().toString();
    if (key.isEmpty())
        return;
    const QString band = model_.IsBandColumn(index.column())
                             ? model_.headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString()
                             : QStringLiteral("all");
    setWindowTitle(key + QLatin1Char('/') + band);
    const std::optional<AwardStatisticDefinition> award =
        AwardStatisticDefinition::Read(logs_.Handle(), CurrentAwardId());
    if (award)
        emit FilterLog(AwardValueCondition(*award, key.toUpper(), band, QString(), rgShowValidDX.currentIndex()));
}

QString TfmAwardsUnitNew::ExportCrossTab(const QDateTime& now) {
    if (!model_.IsOpen())
        return {};
    const QString path =
        AwardOutputFiles::UniquePath(DataFolder::Path(), QStringLiteral("ShFile_"), now, QStringLiteral(".xlsx"));
    QList<int> rows;
    for (int r = 0; r < model_.rowCount(); ++r)
        rows << r;
    XlsxTableWriter writer(model_);
    if (!writer.Write(path, rows)) {
        emit Refused(writer.LastError());
        return {};
    }
    return path;
}

QString TfmAwardsUnitNew::ExportAwardApplication(const QDateTime& now, ProgressSink& progress) {
    progress.Progress(3, 1);
    if (!model_.IsOpen() || !refreshed_ || !refreshed_->AwardId)
        return {};
    AwardApplicationResult application;
    try {
        application = AwardManagerStatistics::Application(logs_.Handle(), *refreshed_);
    } catch (const std::exception& error) {
        emit Refused(QString::fromUtf8(error.what()));
        return {};
    }
    if (!application.Rows) {
        emit Refused(application.Message);
        return {};
    }
    progress.Progress(3, 2);
    const QString path =
        AwardOutputFiles::UniquePath(DataFolder::Path(), QStringLiteral("Zayavka_"), now, QStringLiteral(".xlsx"));
    QString error;
    const QString awardName = AwardTable(awards_).Read(*refreshed_->AwardId).value(QStringLiteral("Description")).toString();
    if (!WriteAwardApplicationSheet(path, awardName, *application.Rows, refreshed_->Kinds, &error)) {
        emit Refused(error);
        return {};
    }
    progress.Progress(3, 3);
    return path;
}
