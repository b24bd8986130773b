/*
 * Runs the toolbar and menu commands of one grid. The constructor creates an action per command,
 * and each of them calls Execute with its index, which picks the handler. The handlers work on
 * grid_, a guarded pointer, so nothing happens before SetGrid or after the grid is gone.
 * Questions, file choice and messages go through dialogs_, which can be replaced as a whole. The
 * refresh action differs: it comes from outside, is only kept and announced here, and does not
 * pass through Execute. The proposed export name is worked out ahead, whenever one of its settings
 * changes.
 */
#include "widgets/TDXGridActionList.h"

#include "widgets/GridColumnsDialog.h"
#include "widgets/FormTranslator.h"
#include "widgets/GridRegistryLayout.h"
#include "widgets/GridViewHeader.h"
#include "widgets/XlsxTableWriter.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QStyle>
#include <QSysInfo>
#include <QTableView>
#include <QTreeView>
#include <QUrl>
#include <algorithm>

namespace {

// Indexed by the command constants, so the order must match theirs. The English texts are also
// what the translator is given to look up. Entry 0 belongs to the outside refresh action, which
// the constructor skips.
const char* const kCaptions[kUsedActionCount] = {
    "Refresh",
    "Show / hide the group panel",
    "Columns Customizing",
    "Expand",
    "Collapse",
    "Send to Excel",
    "Send all to Excel",
    "Select all / clear the selection",
    "Save the column settings",
    "Restore the column settings",
    "Clear the column settings",
    "Show / hide the summary panel",
    "Show / hide the column bands",
};

// An icon name for the desktop's icon theme, and the style's own icon for where the theme has
// none.
struct GlyphSource {
    const char* themeName;
    QStyle::StandardPixmap fallback;
};

// Same index order as kCaptions. Entry 0 only fills the place: Glyph returns an empty icon for
// index 0 before reading the table.
const GlyphSource kGlyphs[kUsedActionCount] = {
    {"", QStyle::SP_CustomBase},
    {"view-group", QStyle::SP_FileDialogListView},
    {"view-choose", QStyle::SP_FileDialogDetailedView},
    {"list-add", QStyle::SP_ArrowDown},
    {"list-remove", QStyle::SP_ArrowUp},
    {"x-office-spreadsheet", QStyle::SP_FileIcon},
    {"document-export", QStyle::SP_DriveHDIcon},
    {"edit-select-all", QStyle::SP_DialogApplyButton},
    {"document-save", QStyle::SP_DialogSaveButton},
    {"document-revert", QStyle::SP_BrowserReload},
    {"edit-clear", QStyle::SP_DialogResetButton},
    {"view-statistics", QStyle::SP_FileDialogInfoView},
    {"view-split-top-bottom", QStyle::SP_TitleBarShadeButton},
};

const char* const kClearQuestion = "Delete the column settings?";
const char* const kRestartNotice = "The standard settings come back when the program is started again.";

// The default suffix is added when the user types a name without one. An empty result means
// cancelled, and Export then stops.
QString ChooseSpreadsheetFile(QWidget* parent, const QString& proposed) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    dialog.setNameFilter(FormTranslator::ProgramText(QStringLiteral("Excel files (*.xlsx)")));
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

// The dialogs used unless SetUserDialogs replaces them. The commands call these functions without
// testing them, so a replacement must fill every one its commands reach.
TDXGridActionList::UserDialogs TDXGridActionList::UserDialogs::Standard() {
    UserDialogs dialogs;
    dialogs.ChooseExportFile = ChooseSpreadsheetFile;
    dialogs.OpenFile = [](const QString& fileName) {
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(fileName)); // a failure to open is no failure of the export
    };
    // Any answer but Yes counts as no, so dismissing the box deletes nothing.
    dialogs.Confirm = [](QWidget* parent, const QString& question) {
        return QMessageBox::question(parent, QApplication::applicationDisplayName(), question,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    dialogs.Inform = [](QWidget* parent, const QString& text) {
        QMessageBox::information(parent, QApplication::applicationDisplayName(), text);
    };
    dialogs.ShowError = [](QWidget* parent, const QString& text) {
        QMessageBox::critical(parent, QApplication::applicationDisplayName(), text);
    };
    return dialogs;
}

TDXGridActionList::TDXGridActionList(QObject* parent) : QObject(parent), dialogs_(UserDialogs::Standard()) {
    // Captions in the program's language, read from its file once.
    std::optional<FormTranslator> language = FormTranslator::ProgramLanguage();
    // Starts at 1, leaving actions_[0] null; Action(0) returns the outside refresh action instead.
    for (int index = 1; index < kUsedActionCount; ++index) {
        const QString caption = language ? language->TranslateKeepingBlanks(Caption(index)) : Caption(index);
        auto* action = new QAction(caption, this);
        action->setToolTip(caption);
        action->setStatusTip(caption);
        action->setIcon(Glyph(index));
        // The index is captured by value because the loop variable is gone by the time the action
        // is triggered.
        connect(action, &QAction::triggered, this, [this, index] { Execute(index); });
        actions_[index] = action;
    }
    // A table view has no group panel and no column bands.
    actions_[uaGrouping]->setEnabled(false);
    actions_[uaBands]->setEnabled(false);
    // Both name settings must be in place before RebuildEffectiveFileName reads them.
    excelFileName_ = FormTranslator::ProgramText(QStringLiteral("Untitled.xls"));
    addPrintInfo_ = true;
    RebuildEffectiveFileName();
}

// A columns dialog still open belongs to the former grid, so it is closed with deleteLater, which
// waits for the event loop instead of destroying it within this call.
void TDXGridActionList::SetGrid(QAbstractItemView* grid) {
    grid_ = grid;
    if (columnsDialog_)
        columnsDialog_->deleteLater();
}

// The old action's destroyed connection must go first: otherwise the later end of a replaced
// action would clear the new one. Null is accepted and leaves the list without a refresh action.
void TDXGridActionList::SetRefreshAction(QAction* action) {
    if (refreshAction_)
        disconnect(refreshAction_, &QObject::destroyed, this, nullptr);
    refreshAction_ = action;
    if (action) {
        // A refresh action destroyed before the list is never used afterwards.
        connect(action, &QObject::destroyed, this, [this] {
            // Listeners get the same signal with null, so they can drop the pointer as they would
            // on a change.
            refreshAction_ = nullptr;
            emit RefreshActionChanged(nullptr);
        });
    }
    emit RefreshActionChanged(action);
}

void TDXGridActionList::SetExcelFileName(const QString& fileName) {
    excelFileName_ = fileName;
    RebuildEffectiveFileName();
}

void TDXGridActionList::SetAddPrintInfoToExcelFileName(bool add) {
    addPrintInfo_ = add;
    RebuildEffectiveFileName();
}

namespace {

// A dot counts only after the last slash of either kind, so a dot in a folder name is no
// extension: "a.b/list" has its dot at 1 and its slash at 3 and stays whole, while "Untitled.xls"
// becomes "Untitled". With neither, both positions are -1 and the name is returned as it is.
QString WithoutExtension(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash =
        std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    return dot > slash ? fileName.left(dot) : fileName;
}

} // namespace

QString TDXGridActionList::SpreadsheetFileName(const QString& fileName) {
    return WithoutExtension(fileName) + QStringLiteral(".xlsx");
}

// The time is written with hyphens since a colon is not allowed in Windows file names. The
// computer name is cut to 200 characters to bound the length, then trimmed and lowercased:
// "Untitled.xls" on "PC1" gives "Untitled (printed", the time stamp, then "pc1).xlsx".
QString TDXGridActionList::PrintInfoFileName(const QString& fileName, const QDateTime& at,
                                             const QString& computer) {
    return WithoutExtension(fileName) + QStringLiteral(" (") + FormTranslator::ProgramText(QStringLiteral("printed")) + QLatin1Char(' ') +
           at.toString(QStringLiteral("dd-MM-yy hh-mm-ss")) + QLatin1Char(' ') +
           computer.left(200).trimmed().toLower() + QStringLiteral(").xlsx");
}

// The clock is read here and not at export, so exports in a row propose the same name until a
// setter runs again.
void TDXGridActionList::RebuildEffectiveFileName() {
    effectiveFileName_ = addPrintInfo_ ? PrintInfoFileName(excelFileName_, QDateTime::currentDateTime(),
                                                           QSysInfo::machineHostName())
                                       : SpreadsheetFileName(excelFileName_);
}

// An index out of range gives null, as does index 0 while no refresh action is set.
QAction* TDXGridActionList::Action(int index) const {
    if (index == uaRefresh)
        return refreshAction_;
    return index > 0 && index < kUsedActionCount ? actions_[index] : nullptr;
}

QString TDXGridActionList::Caption(int index) {
    return index >= 0 && index < kUsedActionCount ? QString::fromUtf8(kCaptions[index]) : QString();
}

// Takes the icon from the application's style, so a QApplication must exist.
QIcon TDXGridActionList::Glyph(int index) {
    if (index <= 0 || index >= kUsedActionCount)
        return {};
    const GlyphSource& source = kGlyphs[index];
    return QIcon::fromTheme(QString::fromLatin1(source.themeName),
                            QApplication::style()->standardIcon(source.fallback));
}

// False for a tree and also for a null grid, so handlers that test this need no separate null
// check before using grid_.
bool TDXGridActionList::IsDataGrid() const {
    return qobject_cast<QTableView*>(grid_.data()) != nullptr;
}

// Dialogs are attached to the grid's top-level window; without a grid they get no parent.
QWidget* TDXGridActionList::DialogParent() const {
    return grid_ ? grid_->window() : nullptr;
}

// The null check here is what lets Columns and SelectedRowRanges use grid_ directly; call the
// handlers through Execute.
void TDXGridActionList::Execute(int index) {
    if (!grid_)
        return;
    switch (index) {
    case uaColumns:
        Columns();
        break;
    case uaExpand:
    case uaCollaps:
        Expand(index == uaExpand);
        break;
    case uaExcel:
    case uaExcelAll:
        Export(index == uaExcelAll);
        break;
    case uaSelectAll:
        SelectAll();
        break;
    case uaSaveSet:
        SaveLayout();
        break;
    case uaRestoreSet:
        RestoreLayout();
        break;
    case uaClearSet:
        ClearLayout();
        break;
    case uaSummary:
        Summary();
        break;
    default: // grouping and bands: Qt's views have neither
        break;
    }
}

void TDXGridActionList::Columns() {
    GridColumnsDialog::Open(*grid_, columnsDialog_);
}

void TDXGridActionList::Expand(bool expand) {
    auto* tree = qobject_cast<QTreeView*>(grid_.data());
    if (!tree)
        return; // a flat table has no groups
    if (expand)
        tree->expandAll();
    else
        tree->collapseAll();
}

// Reduces the selection to ascending row ranges that neither overlap nor touch. Sorting puts each
// range after those that start earlier, so comparing with the last merged one is enough: 5-7, 0-2,
// 3-3, 6-9 sort to 0-2, 3-3, 5-7, 6-9 and merge to 0-3 and 5-9. A row selected in several separate
// column blocks thus counts once. No selection gives an empty list.
TDXGridActionList::RowRanges TDXGridActionList::SelectedRowRanges() const {
    RowRanges ranges;
    if (!grid_->selectionModel())
        return ranges;
    // Ranges, not selectedRows(): selecting all of a big log is one range.
    for (const QItemSelectionRange& range : grid_->selectionModel()->selection())
        ranges.emplace_back(range.top(), range.bottom());
    std::sort(ranges.begin(), ranges.end());
    RowRanges merged;
    for (const auto& range : ranges) {
        if (!merged.empty() && range.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    return merged;
}

// The file is asked for first, so a cancelled export loads no further rows.
void TDXGridActionList::Export(bool allRows) {
    if (!IsDataGrid() || !grid_->model())
        return;
    const QString fileName = dialogs_.ChooseExportFile(DialogParent(), effectiveFileName_);
    if (fileName.isEmpty())
        return;
    QAbstractItemModel& model = *grid_->model();
    // A model that loads its rows in portions reports only those loaded so far; without this loop
    // the export would miss the rest.
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    // "Excel" writes the selected rows, or every row when none is selected.
    RowRanges ranges = allRows ? RowRanges() : SelectedRowRanges();
    // The last row is rowCount() - 1: 250 rows give 0-249. An empty model adds no range and leaves
    // the row list empty.
    if (ranges.empty() && model.rowCount() > 0)
        ranges.emplace_back(0, model.rowCount() - 1);
    // As the ranges are sorted and merged, the rows come out in the grid's order without
    // duplicates.
    QList<int> rows;
    for (const auto& [top, bottom] : ranges)
        for (int row = top; row <= bottom; ++row)
            rows << row;
    XlsxTableWriter writer(model);
    writer.SetColumns(GridViewHeader::VisibleColumns(*GridViewHeader::Of(grid_)));
    // On failure the writer's error is shown and the file is not opened.
    if (!writer.Write(fileName, rows)) {
        dialogs_.ShowError(DialogParent(), writer.LastError());
        return;
    }
    dialogs_.OpenFile(fileName);
}

// Selects everything unless every row is in the selection already, in which case it clears it.
// With 250 rows, ranges 0-99 and 150-249 make 200, so all get selected; the next call counts 250
// and clears. Merged ranges matter here: overlapping ones would count rows twice.
void TDXGridActionList::SelectAll() {
    if (!IsDataGrid() || !grid_->model() || !grid_->selectionModel())
        return;
    int selected = 0;
    for (const auto& [top, bottom] : SelectedRowRanges())
        selected += bottom - top + 1;
    if (selected == grid_->model()->rowCount())
        grid_->clearSelection();
    else
        grid_->selectAll();
}

// Saves only for a table whose layout object is attached and uses the registry; otherwise nothing
// happens. Restoring and clearing use the same registry path.
void TDXGridActionList::SaveLayout() {
    GridRegistryLayout* layout = GridRegistryLayout::Of(grid_);
    if (IsDataGrid() && layout && layout->UsesRegistry())
        layout->SaveTo(layout->RegistryPath());
}

void TDXGridActionList::RestoreLayout() {
    GridRegistryLayout* layout = GridRegistryLayout::Of(grid_);
    if (IsDataGrid() && layout && layout->UsesRegistry())
        layout->LoadFrom(layout->RegistryPath());
}

void TDXGridActionList::ClearLayout() {
    if (!dialogs_.Confirm(DialogParent(), FormTranslator::ProgramText(QString::fromUtf8(kClearQuestion))))
        return;
    GridRegistryLayout* layout = GridRegistryLayout::Of(grid_);
    // The grid is tested again although Execute did so, because the confirmation box runs an event
    // loop in which the grid can be destroyed.
    if (!grid_ || !IsDataGrid() || !layout || !layout->UsesRegistry())
        return;
    layout->DeleteKey(layout->RegistryPath());
    // Off, so the grid does not store its layout again before the restart.
    layout->SetStoreToRegistry(false);
    dialogs_.Inform(DialogParent(), FormTranslator::ProgramText(QString::fromUtf8(kRestartNotice)));
}

void TDXGridActionList::Summary() {
    // Asks isHidden, not isVisible: a footer inside a window that is not shown is invisible
    // without being hidden itself, and the toggle must follow the footer's own setting.
    if (IsDataGrid() && summaryFooter_)
        summaryFooter_->setVisible(summaryFooter_->isHidden());
}
