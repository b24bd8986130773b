/*
 * Shows the heard stations in a narrow window that stays on top, and tunes the rig to the row that
 * is clicked. The constructor reads the file into Rows; clicks and menu actions then work on Rows
 * and on callbacks that the owner may plug in, each tested before it is called. Closing writes the
 * rows back, and the destructor does so if no close came first. A file that could not be read is
 * remembered in loadError_, which blocks every later write.
 */
#include "app/TfmCallsignList.h"

#include <QCloseEvent>
#include <algorithm>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>

TfmCallsignList::TfmCallsignList(QString path, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), path_(std::move(path)) {
    setObjectName(QStringLiteral("fmCallsignList"));
    setWindowTitle(QStringLiteral("Callsign List"));
    // Closing destroys the window, so a pointer kept elsewhere dangles afterwards unless it
    // follows the deletion.
    setAttribute(Qt::WA_DeleteOnClose);
    CallsignList.setObjectName(QStringLiteral("CallsignList"));
    CallsignList.setRootIsDecorated(false);
    CallsignList.setSelectionMode(QAbstractItemView::ExtendedSelection);
    CallsignList.setSelectionBehavior(QAbstractItemView::SelectRows);
    CallsignList.setModel(&Rows);
    CallsignList.setContextMenuPolicy(Qt::ActionsContextMenu);
    const std::pair<::CallsignList::Column, int> shown[] = {
        {::CallsignList::Call, 80}, {::CallsignList::Freq, 59},   {::CallsignList::Mode, 43},
        {::CallsignList::Speed, 41}, {::CallsignList::OMName, 38}, {::CallsignList::noEdit, 20}};
    // Hides every column first, so that one not named in the table above stays out of view. The
    // model still holds it: TuneToRow reads RxModeOmni, which is not shown.
    for (int column = 0; column < ::CallsignList::ColumnCount; ++column)
        CallsignList.setColumnHidden(column, true);
    for (const auto& [column, width] : shown) {
        CallsignList.setColumnHidden(column, false);
        CallsignList.setColumnWidth(column, width);
    }
    Delete.setText(QStringLiteral("Delete"));
    Clear.setText(QStringLiteral("Clear"));
    PasteName.setText(QStringLiteral("Paste Name,QTH......."));
    CallsignList.addActions({&Delete, &Clear, &PasteName});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(&CallsignList);
    setFixedWidth(300);
    resize(300, 300);

    CallsignListFile::Contents contents = CallsignListFile::Read(path_);
    if (contents.Error.isEmpty())
        Rows.SetRecords(std::move(contents.Records));
    else
        loadError_ = QStringLiteral("The heard-stations list %1 cannot be read (%2). The file is left as it "
                                    "is and this list will not be saved over it.")
                         .arg(path_, contents.Error);

    // The first click of a double-click also arrives here, so the rig is already tuned when
    // TakeRow tunes it again.
    connect(&CallsignList, &QTreeView::clicked, this, [this](const QModelIndex& index) { TuneToRow(index.row()); });
    connect(&CallsignList, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& index) { TakeRow(index.row()); });
    connect(&Delete, &QAction::triggered, this, &TfmCallsignList::DeleteSelected);
    connect(&Clear, &QAction::triggered, &Rows, &::CallsignList::Clear);
    connect(&PasteName, &QAction::triggered, this, [this] {
        const QModelIndex current = CallsignList.currentIndex();
        if (current.isValid() && PasteRow)
            PasteRow(current.row());
    });
}

// Offers the row to the digital-mode window first; if that takes it, the rig is left alone.
// Otherwise frequency and mode are handled separately, so a row with an unusable frequency can
// still set the mode.
void TfmCallsignList::TuneToRow(int row) {
    if (row < 0 || row >= Rows.rowCount())
        return;
    if (TuneDigital && TuneDigital(row))
        return;
    bool ok = false;
    // The list keeps tens of hertz and TuneRig wants hertz: 1402500 becomes 14025000. Text that is
    // no number, or zero, leaves the frequency as it is.
    const qint64 freq = Rows.Value(row, ::CallsignList::Freq).toLongLong(&ok);
    if (ok && freq > 0 && TuneRig)
        TuneRig(freq * 10);
    const QString modeText = Rows.Value(row, ::CallsignList::RxModeOmni);
    const int mode = modeText.toInt(&ok);
    if (!ok) {
        emit RowRefused(QStringLiteral("'%1' is not a valid rig mode").arg(modeText));
        return;
    }
    if (SetRigMode)
        SetRigMode(mode);
}

void TfmCallsignList::TakeRow(int row) {
    TuneToRow(row);
    // The range is tested again because TuneToRow returns silently for a bad row.
    if (row >= 0 && row < Rows.rowCount() && TakeCall)
        TakeCall(Rows.Value(row, ::CallsignList::Call));
}

void TfmCallsignList::DeleteSelected() {
    QModelIndexList rows = CallsignList.selectionModel()->selectedRows();
    // Removes from the bottom up, since each removal shifts the rows below it. With rows 2 and 5
    // selected, 5 goes first and 2 keeps its number; the other way round, 5 would have become 4.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() > b.row(); });
    for (const QModelIndex& index : rows)
        Rows.removeRow(index.row());
}

TfmCallsignList::~TfmCallsignList() {
    // The program may end with the window open: the rows are not lost.
    if (!saved_ && !Save())
        qWarning("%s", qUtf8Printable(SaveFailedText()));
}

bool TfmCallsignList::Save() {
    // Set before the write, so a write that fails at closing is reported once and not tried again
    // by the destructor.
    saved_ = true;
    // A refused file counts as success without being written: its contents stay as they are.
    return !loadError_.isEmpty() || CallsignListFile::Write(path_, Rows.Records());
}

QString TfmCallsignList::SaveFailedText() const {
    return QStringLiteral("The heard-stations list could not be written to %1").arg(path_);
}

void TfmCallsignList::closeEvent(QCloseEvent* event) {
    if (!Save())
        emit SaveFailed(SaveFailedText());
    QWidget::closeEvent(event);
}

// Moves the window left by the amount it sticks out. With a limit of 1919, a frame ending at 1950
// and x at 1700, it goes to 1669. The left edge is never put below 0.
void TfmCallsignList::KeepRightEdgeInside(int right) {
    const QRect frame = frameGeometry();
    if (frame.right() > right)
        move(std::max(0, x() - (frame.right() - right)), y());
}

void TfmCallsignList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // On showing, the limit leaves out task bars and panels; moveEvent later allows the whole
    // screen width.
    if (const QScreen* desk = screen())
        KeepRightEdgeInside(desk->availableGeometry().right());
}

void TfmCallsignList::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The move made here raises another move event, but by then the frame ends at the limit and
    // nothing more happens.
    if (const QScreen* desk = screen())
        KeepRightEdgeInside(desk->geometry().right());
}
