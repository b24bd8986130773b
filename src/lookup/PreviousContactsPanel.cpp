/*
 * Searches the earlier contacts of a call and works out what the entered band and mode would add
 * to the worked countries. A search fills model_, sets current_ and refreshes the strip, the mark
 * and the locate item from that one row; an attached grid reports its row changes back through
 * SetCurrentRow. Worked status runs separately: ShowWorked asks the worked index, turns the answer
 * into a view and hands it to ApplyView, which keeps it in shown_. Nothing appears there until an
 * active ShowWorkedStatus has set FWorkedShown.
 */
#include "lookup/PreviousContactsPanel.h"

#include "core/FrequencyConversion.h"
#include "data/TAdm.h"
#include "lookup/LogSetWorkedIndex.h"
#include "lookup/LookupLogging.h"
#include "lookup/PreviousContactsStrip.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorRef.h"
#include "widgets/FormStorage.h"
#include "widgets/GridViewHeader.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kWindowName = QString::fromLatin1(PreviousContactsPanel::kWindow);
// Colour numbers with one byte per channel: 65280 is 0x00FF00 and 16711935 is 0xFF00FF. Both read
// the same whichever end holds red.
constexpr int kLime = 65280;
constexpr int kFuchsia = 16711935;

// The mark's picture: "BM", "B" or "M" on a colour of its own.
QPixmap MarkPixmap(int image, const QString& mark) {
    // Indexed by the image number, which must be 1 to 3 here; entry 0 is a filler, as ShowMark
    // clears the picture for 0 instead of drawing it.
    static const QColor colors[] = {QColor(), QColor(Qt::green), QColor(Qt::cyan), QColor(Qt::yellow)};
    QPixmap pixmap(24, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colors[image]);
    painter.setPen(Qt::darkGray);
    // The half-pixel offset puts the one-pixel outline on pixel centres, and 23 by 15 keeps its
    // far edges inside the 24 by 16 picture.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 23, 15), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 24, 16), Qt::AlignCenter, mark);
    return pixmap;
}

// Prepares one of the award images, which share a look and differ in name, text and hint.
void SetupImage(QLabel& label, const char* name, const QString& text, const QString& hint) {
    label.setObjectName(QString::fromLatin1(name));
    label.setText(text);
    label.setToolTip(hint);
    label.setStyleSheet(
        QStringLiteral("QLabel { background: #b8f0b0; border: 1px solid gray; padding: 0 3px; }"));
    // An explicitly hidden widget stays hidden when its parent is shown, so the image waits for
    // ApplyView to reveal it.
    label.hide();
}

} // namespace

// The handlers connected here keep a reference to storage, so the store must outlive the panel.
// Any callback in entry may be left unset; the methods test each one before calling it.
PreviousContactsPanel::PreviousContactsPanel(TAdm& adm, FormStorage& storage, EntryFields entry,
                                             QWidget* parent)
    : QWidget(parent), adm_(adm), entry_(std::move(entry)), settings_(storage, kWindowName) {
    setObjectName(QStringLiteral("PreviouscontactPanel"));
    Findalllog.setObjectName(QStringLiteral("Findalllog"));
    Findalllog.setText(QStringLiteral("All logs of the set"));
    const QString storedAll = QStringLiteral("Findalllog_Checked");
    Findalllog.setChecked(storage.ReadValue(kWindowName, storedAll, false).toBool());
    // The signal is clicked, not toggled: setChecked above does not emit it, so restoring the
    // stored choice neither writes it back nor starts a search.
    connect(&Findalllog, &QCheckBox::clicked, this, [this, &storage, storedAll](bool on) {
        storage.SaveValue(kWindowName, storedAll, on);
        FindalllogClick();
    });
    LocateInLog.setObjectName(QStringLiteral("LocateInLog"));
    LocateInLog.setText(QStringLiteral("Locate in  the Log"));
    LocateInLog.setEnabled(false);
    // The row is looked up when the item is triggered, so the request carries the key of the
    // contact that is current then.
    connect(&LocateInLog, &QAction::triggered, this, [this] {
        if (const std::optional<PreviousQso> row = CurrentPreviousQso())
            emit LocateInLogRequested(row->UnUsedIndex);
    });
    // A changed choice in the settings can alter the marks for the same call, so it takes the same
    // path as a new band or mode.
    connect(&settings_, &WorkedStatusSettings::Changed, this, &PreviousContactsPanel::EntryBandOrModeChanged);
    // BuildLayout creates Shape1 and Shape2, which RestoreLegendColors dereferences; the order of
    // these two calls matters.
    BuildLayout();
    RestoreLegendColors(storage);
}

PreviousContactsPanel::~PreviousContactsPanel() = default;

void PreviousContactsPanel::BuildLayout() {
    PreviousGrid = new PreviousContactsStrip(this);
    PreviousGridImage.setObjectName(QStringLiteral("PreviousGridImage"));
    // The same size as the picture from MarkPixmap, and fixed, so the strip beside it does not
    // shift when the mark comes and goes.
    PreviousGridImage.setFixedSize(24, 16);
    PreviousGridLabel.setObjectName(QStringLiteral("PreviousGridLabel"));
    PreviousGridLabel.setMinimumWidth(24);
    DiplomLabel.setObjectName(QStringLiteral("DiplomLabel"));
    SetupImage(NewCall, "NewCall", QStringLiteral("DXCC"), QStringLiteral("New country"));
    SetupImage(NewMode, "NewMode", QStringLiteral("Mode"), QStringLiteral("New mode"));
    SetupImage(NewBand, "NewBand", QStringLiteral("Band"), QStringLiteral("New band"));
    SetupImage(Confirm, "Confirm", QStringLiteral("QSL"), QStringLiteral("No confirm"));
    Qinfo.setObjectName(QStringLiteral("Qinfo"));
    Qinfo.setFixedSize(16, 16);
    // ApplyView colours the light through the palette's Window role, which a plain label paints
    // only when it fills its own background.
    Qinfo.setAutoFillBackground(true);
    Qinfo.hide();
    Shape1 = new ColorButton(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFixedSize(20, 18);
    Shape1->setIconSize(QSize(12, 12));
    Shape2 = new ColorButton(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setFixedSize(20, 18);
    Shape2->setIconSize(QSize(12, 12));
    // A right click on a legend square offers its colour too.
    for (ColorButton* shape : {Shape1, Shape2}) {
        auto* background = new QAction(QStringLiteral("Background color"), shape);
        background->setObjectName(QStringLiteral("background1"));
        shape->addAction(background);
        shape->setContextMenuPolicy(Qt::ActionsContextMenu);
        connect(background, &QAction::triggered, shape, &ColorButton::PickColor);
    }
    Label51.setObjectName(QStringLiteral("Label51"));
    Label51.setText(QStringLiteral("QSL is needed"));
    Label52.setObjectName(QStringLiteral("Label52"));
    Label52.setText(QStringLiteral("A new country in BM"));

    auto* strip = new QHBoxLayout;
    strip->addWidget(&Findalllog);
    strip->addWidget(&PreviousGridImage);
    strip->addWidget(&PreviousGridLabel);
    // The stretch factor gives the strip the width the other widgets of this line leave over.
    strip->addWidget(PreviousGrid, 1);
    auto* marks = new QHBoxLayout;
    marks->addWidget(&DiplomLabel);
    for (QLabel* image : {&NewCall, &NewMode, &NewBand, &Confirm})
        marks->addWidget(image);
    marks->addWidget(&Qinfo);
    marks->addStretch(1);
    marks->addWidget(Shape2);
    marks->addWidget(&Label52);
    marks->addSpacing(12);
    marks->addWidget(Shape1);
    marks->addWidget(&Label51);
    // Adding the two rows to a layout installed on the panel makes the panel the parent of their
    // widgets. The labels and the check box are also members; members are destroyed before the
    // QWidget base, so they have left the child list by the time the base deletes its remaining
    // children.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addLayout(strip);
    layout->addLayout(marks);
}

void PreviousContactsPanel::RestoreLegendColors(FormStorage& storage) {
    const std::pair<ColorButton*, std::pair<const char*, int>> shapes[] = {
        {Shape1, {"Shape1_Brush_Color", kFuchsia}},
        {Shape2, {"Shape2_Brush_Color", kLime}},
    };
    for (const auto& [shape, stored] : shapes) {
        const QString key = QString::fromLatin1(stored.first);
        // The colour is set before the handler is connected, so restoring it does not save it
        // again. The default applies while nothing is stored under the key.
        shape->SetColorRef(storage.ReadValue(kWindowName, key, stored.second).toInt());
        connect(shape, &ColorButton::ColorChanged, this, [this, &storage, key](int color) {
            storage.SaveValue(kWindowName, key, color);
            // Applying the kept view again recolours a lit Qinfo at once, without asking the
            // worked index.
            ApplyView(shown_);
        });
    }
}

// --- Previous contacts ---------------------------------------------------------------

void PreviousContactsPanel::FindPreviousQsos(const QString& call, bool showPage) {
    // The old mark goes first, so that it does not survive the return below when no log is open.
    ShowMark(0, QString());
    const LogConfig log = adm_.CurrentLog;
    if (log.LogFileName.trimmed().isEmpty())
        return;
    PreviousQsoSearch::Request request;
    request.Call = call;
    request.BandText = entry_.Band ? entry_.Band() : QString();
    request.Mode = entry_.Mode ? entry_.Mode() : QString();
    request.AllLogs = Findalllog.isChecked();
    // Declared outside the try block: when the search throws, this empty result is used below and
    // the rows of the previous station are replaced, not left standing.
    PreviousQsoSearch::Result result;
    try {
        result = PreviousQsoSearch::Find(adm_.LogWorkQuery(), log, request);
    } catch (const std::exception& error) {
        // The list of logs could not be read: no previous contacts, the entry goes on.
        qCWarning(lcLookup, "Searching the previous contacts of %s failed: %s", qUtf8Printable(call),
                  error.what());
    }
    // The rows must be in the model before CurrentRowChosen is emitted, because an attached grid
    // builds its index from them.
    model_.SetRows(std::move(result.Rows));
    open_ = true;
    current_ = result.Current;
    if (showPage)
        emit PreviousPageRequested();
    // A station never worked has no mark: the strip shows nothing for it.
    if (model_.rowCount() > 0)
        ShowMark(result.MarkImage(), result.Mark());
    // An attached grid selects the row and answers through SetCurrentRow. The two calls below are
    // still needed when no grid is attached, or when its current row does not change.
    emit CurrentRowChosen(current_);
    RefreshStrip();
    UpdateLocateItem();
}

// Differs from a search without a hit: there the strip stays open with no texts, here open_ is
// false and the strip paints as closed.
void PreviousContactsPanel::ClosePreviousQsos() {
    model_.Clear();
    open_ = false;
    current_ = -1;
    ShowMark(0, QString());
    RefreshStrip();
    UpdateLocateItem();
}

// Returns a copy, so the caller's contact stays valid when a later search replaces the rows. With
// current_ at -1 there is no row and the result is empty.
std::optional<PreviousQso> PreviousContactsPanel::CurrentPreviousQso() const {
    if (const PreviousQso* row = model_.RowAt(current_))
        return *row;
    return std::nullopt;
}

// Rows outside the model are ignored: with three rows 0 to 2 are taken, while -1, which a view
// reports when it loses its current index, leaves the last choice in place.
void PreviousContactsPanel::SetCurrentRow(int row) {
    if (!model_.RowAt(row))
        return;
    current_ = row;
    RefreshStrip();
    UpdateLocateItem();
}

// Repeats the search in the new scope for the call being entered or, when that field is blank, for
// the call of the log grid's current row. Passing false leaves the visible page as it is.
void PreviousContactsPanel::FindalllogClick() {
    QString call = entry_.Calling ? entry_.Calling().trimmed() : QString();
    if (call.isEmpty() && entry_.LogRowCall)
        call = entry_.LogRowCall().trimmed();
    FindPreviousQsos(call, false);
}

// Image 0 with an empty mark is the cleared state; a higher number selects the colour in
// MarkPixmap.
void PreviousContactsPanel::ShowMark(int image, const QString& mark) {
    PreviousGridLabel.setText(mark);
    if (image > 0)
        PreviousGridImage.setPixmap(MarkPixmap(image, mark));
    else
        PreviousGridImage.clear();
}

// Must run after a change of open_, current_ or the rows, since the strip holds copies of the
// texts and does not look at the model.
void PreviousContactsPanel::RefreshStrip() {
    const bool entered = entry_.Calling && !entry_.Calling().isEmpty();
    // The call field's colour is taken over while the field has text. Otherwise an invalid colour
    // is passed, for which the strip uses its palette's base colour.
    const QColor background = entered && entry_.CallingColor ? entry_.CallingColor() : QColor();
    PreviousGrid->Show(open_, model_.rowCount(), CurrentPreviousQso(), background);
}

void PreviousContactsPanel::UpdateLocateItem() {
    // Only a contact of the open log can be found in the log grid.
    const std::optional<PreviousQso> row = CurrentPreviousQso();
    // A search over all logs also brings rows of other logs: with log 1 open, a row whose Index is
    // 2 disables the item.
    LocateInLog.setEnabled(row && row->Index == adm_.CurrentLog.Index);
}

void PreviousContactsPanel::AttachGrid(QTableView& grid) {
    // The model has to be set first: the header has no sections to hide or fit before that, and
    // setModel also creates the selection model that is connected below.
    grid.setModel(&model_);
    const QList<PreviousQsoModel::Column>& columns = PreviousQsoModel::Columns();
    for (int column = 0; column < columns.size(); ++column)
        grid.setColumnHidden(column, columns.at(column).HiddenByDefault);
    GridViewHeader::FitSectionsToTitles(*grid.horizontalHeader());
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSortingEnabled(true);
    // setSortingEnabled turns the sort arrow on, so hiding it has to come afterwards.
    grid.horizontalHeader()->setSortIndicatorShown(false);
    grid.setContextMenuPolicy(Qt::ActionsContextMenu);
    grid.addAction(&LocateInLog);
    connect(grid.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { SetCurrentRow(current.row()); });
    // The grid is the receiver, so the connection ends with it and the captured reference is not
    // used after its destruction. Row -1, a search without a current contact, is skipped.
    connect(this, &PreviousContactsPanel::CurrentRowChosen, &grid, [&grid, this](int row) {
        if (row >= 0)
            grid.setCurrentIndex(model_.index(row, grid.horizontalHeader()->logicalIndexAt(0)));
    });
}

void PreviousContactsPanel::SetQslColors(const QslColorSettings& settings, int gridColorRef,
                                         int textColorRef) {
    model_.SetColorSettings(settings, gridColorRef, textColorRef);
}

// --- Worked status -------------------------------------------------------------------

int PreviousContactsPanel::GetDxccWorkedStatus(const QString& band, const QString& mode, int& worked,
                                               const QString& call) {
    // Set before the test, so the caller gets a defined value even when no index is set.
    worked = 0;
    return worked_ ? worked_->GetDxccWorkedStatus(band, mode, worked, call) : DxccWorkedStatus::NewCountry;
}

TQSLinfo PreviousContactsPanel::GetDxccConfirmStatus(const QString& band, const QString& mode,
                                                     const QString& call) {
    TQSLinfo info;
    // With the confirmation display switched off the index is not asked at all, and the empty
    // record reads as not confirmed.
    if (!settings_.ShowQSLinfo.isChecked() || !worked_)
        return info;
    try {
        if (worked_->GetDxccConfirmed(band, mode, call, settings_.Rules()))
            info.Confirmed = QStringLiteral("QSL");
    } catch (const std::exception& error) {
        // A failed query is logged and then counts as not confirmed, so the entry can continue.
        qCWarning(lcLookup, "The confirmation of %s could not be told: %s", qUtf8Printable(call),
                  error.what());
    }
    return info;
}

void PreviousContactsPanel::ShowWorkedStatus(bool active, const QString& call) {
    // The flag is set here and not cleared by an inactive request: clearing the marks for one call
    // still lets later band and mode changes show the status of the next.
    if (active)
        FWorkedShown = true;
    ShowWorked(active, call);
}

// An empty call field makes the request inactive, which clears the marks instead of asking about a
// blank call.
void PreviousContactsPanel::EntryBandOrModeChanged() {
    const QString call = entry_.Calling ? entry_.Calling().trimmed() : QString();
    ShowWorked(!call.isEmpty(), call);
}

void PreviousContactsPanel::ShowWorked(bool active, const QString& call) {
    if (!FWorkedShown)
        return;
    // Clearing first means that each return below leaves an empty display, not the marks of the
    // previous call, band or mode.
    ApplyView({});
    // The entry may hold a band or a frequency; the conversion yields the band text that the index
    // is asked with. A result of "0" is treated below as no usable band.
    const QString band = FrequencyToDigiBand(entry_.Band ? entry_.Band() : QString());
    const QString mode = entry_.Mode ? entry_.Mode() : QString();
    if (!active || band == QLatin1String("0") || mode.isEmpty() || !worked_)
        return;
    int worked = 0;
    const int status = GetDxccWorkedStatus(band, mode, worked, call);
    // The confirmation is passed as a function, so its query runs only if the view asks for it.
    const WorkedStatusView view = WorkedStatusView::For(
        call, entry_.DxPrefix ? entry_.DxPrefix() : QString(), status, worked,
        settings_.ShowQSLinfo.isChecked(),
        [&] { return GetDxccConfirmStatus(band, mode, call).Confirmed == QLatin1String("QSL"); });
    ApplyView(view);
}

void PreviousContactsPanel::ApplyView(const WorkedStatusView& view) {
    // The legend colour handler passes shown_ itself, so this can be a self-assignment. Keeping
    // the view is what lets that handler repaint without a new query.
    shown_ = view;
    // The label breaks its lines at the line feeds.
    DiplomLabel.setText(QString(view.DiplomLabel).remove(QLatin1Char('\r')).trimmed());
    NewCall.setVisible(view.Marks.NewCall);
    NewMode.setVisible(view.Marks.NewMode);
    NewBand.setVisible(view.Marks.NewBand);
    Confirm.setVisible(view.Marks.Confirm);
    // Both pointers stay null when the view asks for neither light, and that hides Qinfo below.
    const ColorButton* shape = nullptr;
    const QLabel* legend = nullptr;
    if (view.Qinfo == WorkedStatusView::Light::NewCountryInBandMode) {
        shape = Shape2;
        legend = &Label52;
    } else if (view.Qinfo == WorkedStatusView::Light::QslNeeded) {
        shape = Shape1;
        legend = &Label51;
    }
    Qinfo.setVisible(shape != nullptr);
    if (!shape)
        return;
    // The colour is read from the legend button at this moment, so light and legend match, and the
    // legend's text serves as the hint.
    QPalette colors = Qinfo.palette();
    colors.setColor(QPalette::Window, ColorFromColorRef(shape->ColorRef()));
    Qinfo.setPalette(colors);
    Qinfo.setToolTip(legend->text());
}
