#include "lookup/TfmNewQSOawardsstatisticN.h"

#include "data/awards/AwardStatistics.h"
#include "data/sql/SqlExecutor.h"
#include "lookup/LookupLogging.h"
#include "widgets/AwardCodePictures.h"
#include "widgets/ColorRef.h"
#include "widgets/FormStorage.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString kStatisticWindow = QStringLiteral("TfmNewQSOawardsstatisticN");
const QString kStatisticSettingsWindow = QStringLiteral("TfmEditNewQso");
constexpr int kStatisticRowHeight = 16;

QString AwardScopeText(int useLog) {
    switch (useLog) {
    case 1:
        return QStringLiteral("[Current log]");
    case 2:
        return QStringLiteral("[Current Log Set]");
    default:
        return QStringLiteral("[All Logs]");
    }
}

} // namespace

TfmNewQSOawardsstatisticN::TfmNewQSOawardsstatisticN(const SqlExecutor& logs, const SqlExecutor& awards,
                                                     FormStorage& storage, const QString& logsPath,
                                                     const QString& awardsPath, Host host, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), logs_(logs), awards_(awards), storage_(storage),
      host_(std::move(host)), worker_(logsPath, awardsPath) {
    setObjectName(kStatisticWindow);
    setWindowTitle(QStringLiteral("Statistic"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&ownArea_);
    ownArea_.setWidgetResizable(true);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel"));
    auto* blocks = new QVBoxLayout(panel);
    blocks->setContentsMargins(3, 3, 3, 3);
    blocks->setSpacing(2);
    blocks->addStretch(1);
    ownArea_.setWidget(panel);
    Panel = panel;

    const auto setup = [this](QAction& action, const char* name, const QString& text, bool checked) {
        action.setObjectName(QString::fromLatin1(name));
        action.setText(text);
        action.setCheckable(true);
        action.setChecked(storage_.ReadValue(kStatisticWindow, action.objectName() + QStringLiteral("_Checked"), checked).toBool());
        PopupMenu1.addAction(&action);
    };
    setup(Showforalltypesofmodulations1, "Showforalltypesofmodulations1",
          QStringLiteral("Show summary statistics for all types of modulation"), false);
    setup(Showonlycurrentmode2, "Showonlycurrentmode2", QStringLiteral("Show only this type of modulation"), true);
    setup(cbUseeQSL, "cbUseeQSL", QStringLiteral("Take into  QSL card"), true);
    setup(cbUseeLotW, "cbUseeLotW", QStringLiteral("Take into LotW"), false);
    setup(cbUseeQSLcc, "cbUseeQSLcc", QStringLiteral("Take into eQSL.cc"), false);
    const auto toggled = [this](QAction& action, QAction* other) {
        connect(&action, &QAction::triggered, this, [this, &action, other](bool checked) {
            if (checked && other)
                other->setChecked(false);
            for (QAction* item : {&Showforalltypesofmodulations1, &Showonlycurrentmode2})
                storage_.SaveValue(kStatisticWindow, item->objectName() + QStringLiteral("_Checked"), item->isChecked());
            if (menuAward_ > 0 && !other)
                SaveAwardCredits(menuAward_);
            Repeat();
        });
    };
    toggled(Showforalltypesofmodulations1, &Showonlycurrentmode2);
    toggled(Showonlycurrentmode2, &Showforalltypesofmodulations1);
    toggled(cbUseeQSL, nullptr);
    toggled(cbUseeLotW, nullptr);
    toggled(cbUseeQSLcc, nullptr);

    ExitForm.setShortcut(QKeySequence(Qt::Key_Escape));
    ExitForm.setShortcutContext(Qt::WindowShortcut);
    addAction(&ExitForm);
    connect(&ExitForm, &QAction::triggered, this, &QWidget::close);
    connect(&worker_, &TDownloadStatisticHread::StatisticDone, this, &TfmNewQSOawardsstatisticN::WMStatisticDone);
    storage_.RestoreGeometry(*this);
}

// The settings store may be gone when the main window's children go, so the
// place is kept when the window closes.
TfmNewQSOawardsstatisticN::~TfmNewQSOawardsstatisticN() = default;

void TfmNewQSOawardsstatisticN::SetHostArea(QScrollArea* area) {
    hostArea_ = area;
    if (area && !isVisible()) {
        area->setWidgetResizable(true);
        area->setWidget(ownArea_.takeWidget());
    }
}

void TfmNewQSOawardsstatisticN::showEvent(QShowEvent* event) {
    if (hostArea_ && hostArea_->widget() == Panel)
        ownArea_.setWidget(hostArea_->takeWidget());
    QWidget::showEvent(event);
    Repeat();
}

void TfmNewQSOawardsstatisticN::closeEvent(QCloseEvent* event) {
    storage_.SaveGeometry(*this);
    QWidget::closeEvent(event);
    if (hostArea_ && ownArea_.widget() == Panel)
        hostArea_->setWidget(ownArea_.takeWidget());
}

bool TfmNewQSOawardsstatisticN::CanBeSeen() const {
    return isVisible() || (hostArea_ && hostArea_->isVisible());
}

int TfmNewQSOawardsstatisticN::Setting(const QString& name, int defaultValue) const {
    return storage_.ReadValue(kStatisticSettingsWindow, name, defaultValue).toInt();
}

void TfmNewQSOawardsstatisticN::ShowStatistic(int source, const QString& call, const QString& band,
                                              const QString& mode) {
    if (!CanBeSeen())
        return;
    if (source == Other && call == FLastCall && band == FLastBand && mode == FLastMode)
        return;
    if (!host_.CurrentTable || host_.CurrentTable().isEmpty())
        return;
    const bool entered = !host_.EnteredCall().trimmed().isEmpty();
    if (entered != (source == EntryPanel))
        return; // the entered call owns the statistics while there is one
    FLastBand = band;
    FLastMode = mode;
    FLastSource = source;
    FBandColumns = host_.BandColumns();
    const QMap<QString, QString> values = host_.Values(source, call);
    if (values.isEmpty())
        return;
    FLastCall = values.value(QStringLiteral("CallSign"));
    setWindowTitle(QStringLiteral(" - ") + FLastCall + QStringLiteral(" - ") + mode + QStringLiteral(" - ") + band);
    AwardStanding::Request request;
    request.Values = values;
    request.BandColumns = FBandColumns;
    request.CurrentTable = host_.CurrentTable();
    request.ShowValidDx = Setting(QStringLiteral("ShowValidDX"), 0);
    worker_.Start(request);
}

void TfmNewQSOawardsstatisticN::Repeat() {
    const QString call = FLastSource == EntryPanel ? QString() : FLastCall;
    FLastCall.clear(); // a repeat of a spot's request is wanted here
    ShowStatistic(FLastSource, call, FLastBand, FLastMode);
}

QList<QGroupBox*> TfmNewQSOawardsstatisticN::Blocks() const {
    return blocks_.keys();
}

void TfmNewQSOawardsstatisticN::ClearBlocks() {
    for (QGroupBox* box : blocks_.keys())
        delete box;
    blocks_.clear();
}

void TfmNewQSOawardsstatisticN::WMStatisticDone(qint64, const QStringList& lines) {
    FResultLines = lines;
    ClearBlocks();
    int count = 0;
    for (const AwardStatisticBlock& block : AwardStatisticBlocks::Parse(lines)) {
        if (count >= 100)
            break;
        AddBlock(block);
        ++count;
    }
    emit StatisticShown();
}

void TfmNewQSOawardsstatisticN::AddBlock(const AwardStatisticBlock& block) {
    std::optional<AwardStatisticDefinition> award;
    try {
        award = AwardStatisticDefinition::Read(logs_.Handle(), block.AwardId);
    } catch (const std::exception& error) {
        qCWarning(lcLookup) << "award" << block.AwardId << "cannot be read:" << error.what();
    }
    if (!award)
        return;
    auto* box = new QGroupBox;
    box->setObjectName(QStringLiteral("GBox%1").arg(blocks_.size() + 1));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* grid = new QTableWidget(box);
    grid->setObjectName(QStringLiteral("Grid%1").arg(blocks_.size() + 1));
    grid->setProperty("AwardId", block.AwardId);
    grid->setToolTip(block.Value);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setFrameShape(QFrame::NoFrame);
    grid->verticalHeader()->setDefaultSectionSize(kStatisticRowHeight);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The default design draws the status codes as pictures, other designs as coloured text.
    auto* pictures = new AwardCodeDelegate(grid);
    pictures->SetPictures(Setting(QStringLiteral("DizainStatistic"), 1) == 1);
    grid->setItemDelegate(pictures);
    layout->addWidget(grid);

    const QString title = QStringLiteral("[") + award->Field + QStringLiteral("] ") + award->Description +
                          QLatin1Char(' ') + AwardScopeText(award->UseLog);
    box->setTitle(title);
    QList<QStringList> rows{QStringList{block.Value} + FBandColumns};
    if (block.Code == AwardStanding::Counted) {
        AwardStatisticBlocks::GridOptions options;
        options.CurrentMode = FLastMode;
        options.Summary = Showforalltypesofmodulations1.isChecked();
        options.OnlyThisMode = Showonlycurrentmode2.isChecked();
        rows = AwardStatisticBlocks::Fill(block, FBandColumns, options).Rows;
    } else if (block.Code == AwardStanding::MissingValue) {
        grid->setStyleSheet(QStringLiteral("QTableWidget { background: yellow; }"));
        if (FLastSource == EntryPanel)
            emit MissingValue(award->Field);
    } else {
        grid->setStyleSheet(QStringLiteral("QTableWidget { background: red; }"));
        box->setTitle(QStringLiteral("Very complex query. Lots of logs >45 [") + award->Description +
                      QStringLiteral("] "));
    }

    const int bands = int(FBandColumns.size());
    grid->setColumnCount(bands + 1);
    grid->setRowCount(int(rows.size()));
    // Hosted on the main window's page the bands share its width.
    int width = 33;
    if (!isVisible() && hostArea_ && bands > 0) {
        width = (hostArea_->width() - 60) / bands - 1;
        if (width < 32)
            width = 33;
    }
    grid->setColumnWidth(0, 50);
    for (int c = 1; c <= bands; ++c)
        grid->setColumnWidth(c, width);
    const QString currentBand = FLastBand.trimmed();
    const auto colours = [this](int n) {
        return std::pair{ColorFromColorRef(Setting(QStringLiteral("St_Edit%1_Color").arg(n),
                                                   n == 1 ? 14737632 : n == 3 ? 65280 : 16448000)),
                         ColorFromColorRef(Setting(QStringLiteral("St_Edit%1_Font_Color").arg(n), 0))};
    };
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size() && c <= bands; ++c) {
            const QString text = rows.at(r).at(c);
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignCenter);
            int style = 0;
            if (c > 0 && r > 0) {
                if (text == QLatin1String("Wkd"))
                    style = 1;
                else if (text == QLatin1String("Wkd."))
                    style = 2;
                else if (text == QLatin1String("Cfm"))
                    style = 3;
                else if (text == QLatin1String("Cfm."))
                    style = 4;
            }
            if (style > 0) {
                const auto [background, foreground] = colours(style);
                item->setBackground(background);
                item->setForeground(foreground);
            }
            const bool currentRow = r > 0 && rows.at(r).at(0).trimmed() == FLastMode;
            const bool currentColumn = c > 0 && FBandColumns.at(c - 1).trimmed() == currentBand;
            if (currentRow && currentColumn && text.isEmpty())
                item->setBackground(Qt::green);
            if ((currentRow && c == 0) || (currentColumn && r == 0)) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            grid->setItem(r, c, item);
        }
    }
    const int height = int(rows.size() * kStatisticRowHeight * 1.1 + 20);
    box->setFixedHeight(height + 6);
    connect(grid, &QTableWidget::cellDoubleClicked, this,
            [this, grid](int row, int column) { AwardGridDblClick(grid, row, column); });
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& at) { PopupAt(grid, grid->viewport()->mapToGlobal(at)); });
    auto* panelLayout = static_cast<QVBoxLayout*>(Panel->layout());
    panelLayout->insertWidget(panelLayout->count() - 1, box);
    blocks_.insert(box, block);
}

void TfmNewQSOawardsstatisticN::AwardGridDblClick(QTableWidget* grid, int row, int column) {
    const QString value = grid->toolTip();
    if (value.isEmpty())
        return;
    const auto text = [grid](int r, int c) { return grid->item(r, c) ? grid->item(r, c)->text() : QString(); };
    const QString mode = row == 0 ? QStringLiteral("all") : text(row, 0);
    const QString band = column == 0 ? QStringLiteral("all") : text(0, column);
    try {
        const std::optional<AwardStatisticDefinition> award =
            AwardStatisticDefinition::Read(logs_.Handle(), grid->property("AwardId").toLongLong());
        if (award)
            emit FilterLog(AwardValueCondition(*award, value, band, mode, Setting(QStringLiteral("ShowValidDX"), 0)));
    } catch (const std::exception& error) {
        qCWarning(lcLookup) << "the contacts of" << value << "cannot be shown:" << error.what();
    }
}

void TfmNewQSOawardsstatisticN::PopupAt(QTableWidget* grid, const QPoint& global) {
    menuAward_ = grid ? grid->property("AwardId").toLongLong() : 0;
    std::optional<AwardStatisticDefinition> award;
    if (menuAward_ > 0) {
        try {
            award = AwardStatisticDefinition::Read(logs_.Handle(), menuAward_);
        } catch (const std::exception&) {
        }
    }
    for (QAction* item : {&cbUseeQSL, &cbUseeLotW, &cbUseeQSLcc}) {
        item->setVisible(award.has_value());
        item->setChecked(false);
    }
    if (award) {
        cbUseeQSL.setChecked(award->Kinds.Qsl);
        cbUseeLotW.setChecked(award->Kinds.Lotw);
        cbUseeQSLcc.setChecked(award->Kinds.Eqsl);
    }
    PopupMenu1.exec(global);
    menuAward_ = 0;
}

void TfmNewQSOawardsstatisticN::SaveAwardCredits(qint64 awardId) {
    const auto flag = [](const QAction& action) { return action.isChecked() ? -1 : 0; };
    try {
        awards_.Exec(QStringLiteral("UPDATE Statistic SET UseeQSL = :q, UseeQSLcc = :e, UseeLotW = :l WHERE Id = :id"),
                     {{QStringLiteral("q"), flag(cbUseeQSL)},
                      {QStringLiteral("e"), flag(cbUseeQSLcc)},
                      {QStringLiteral("l"), flag(cbUseeLotW)},
                      {QStringLiteral("id"), awardId}});
    } catch (const std::exception& error) {
        qCWarning(lcLookup) << "the confirmations of award" << awardId << "were not stored:" << error.what();
    }
}
