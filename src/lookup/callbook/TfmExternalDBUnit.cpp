/*
 * Edits the call-book switches and the ordered list of outside databases. The constructor loads
 * the switches from the form storage and the list from the vaz file; the buttons and drops change
 * list_ and then have FillList rebuild the list box from it. Closing goes through done(), which
 * stores both, so reject() first reloads the switches to undo their edits. ExecEntry and
 * ShowMessage stand between the logic and the modal windows and can be replaced after
 * construction.
 */
#include "lookup/callbook/TfmExternalDBUnit.h"

#include "lookup/LookupLogging.h"
#include "lookup/callbook/ExtCallbookDatabases.h"
#include "lookup/callbook/TfmEditExtCallbook.h"
#include "widgets/FormStorage.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {

// The storage name for the switches, shared by ReadSettings and WriteSettings. It differs from
// this dialog's own object name, and both methods must use the same one or saved values are not
// found again.
const QString kMainWindow = QStringLiteral("TfmEditNewQso");

// The list box: an item dropped inside it moves by the window's rule.
class DropList : public QObject {
public:
    // The list is the filter's parent and destroys it, so the filter never outlives the list_ it
    // refers to.
    DropList(QListWidget& list, std::function<bool(int, int)> drop)
        : QObject(&list), list_(list), drop_(drop) {
        // An item view gets its drag and drop events through the viewport, so a filter on the list
        // itself would not see the drops.
        list.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Drop)
            return false;
        auto* dropEvent = static_cast<QDropEvent*>(event);
        if (dropEvent->source() != &list_)
            return false;
        const QModelIndex under = list_.indexAt(dropEvent->position().toPoint());
        // A drop below the last item hits no row and counts as the position after the end: 3 in a
        // list of 3.
        const int target = under.isValid() ? under.row() : list_.count();
        drop_(list_.currentRow(), target);
        // The view removes the dragged rows itself when a drag ends as a move. The drop callback
        // has already rebuilt the list by then, so a move would take out a row too many;
        // IgnoreAction prevents that, and returning true keeps the view's own drop code from
        // running.
        dropEvent->setDropAction(Qt::IgnoreAction);
        dropEvent->accept();
        return true;
    }

private:
    QListWidget& list_;
    std::function<bool(int, int)> drop_;
};

} // namespace

TfmExternalDBUnit::TfmExternalDBUnit(FormStorage& storage, const QString& vazPath, QWidget* parent)
    : QDialog(parent), storage_(storage), vazPath_(vazPath) {
    setObjectName(QStringLiteral("TfmExternalDBUnit"));
    setWindowTitle(QStringLiteral("External databases"));
    BuildLayout();
    ReadSettings();
    // A file that does not exist is no error: the list simply starts empty.
    if (QFileInfo::exists(vazPath_)) {
        QList<TExtCallbookRecord> records;
        QString error;
        if (!ExtCallbookFile::Read(vazPath_, records, &error))
            qCWarning(lcLookup, "%s: %s", qUtf8Printable(vazPath_), qUtf8Printable(error));
        list_ = ExtCallbookList(records);
    }
    FillList(0);
    ExecEntry = [](TfmEditExtCallbook& dialog) { return dialog.exec() == QDialog::Accepted; };
    ShowMessage = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
    connect(&AddCallbook, &QPushButton::clicked, this, &TfmExternalDBUnit::AddCallbookClick);
    connect(&EditCallbook, &QPushButton::clicked, this, &TfmExternalDBUnit::EditCallbookClick);
    connect(&DeleteCallbook, &QPushButton::clicked, this, &TfmExternalDBUnit::DeleteCallbookClick);
    connect(&BitBtn3, &QPushButton::clicked, this, &TfmExternalDBUnit::BitBtn3Click);
    connect(&BitBtn1, &QPushButton::clicked, this, [this] {
        WriteSettings();
        accept();
    });
    connect(&BitBtn2, &QPushButton::clicked, this, &TfmExternalDBUnit::reject);
    new DropList(Memo, [this](int from, int target) { return DropItem(from, target); });
}

void TfmExternalDBUnit::BuildLayout() {
    Find_QRZ.setObjectName(QStringLiteral("Find_QRZ"));
    QrzCdFolder.setPlaceholderText(QStringLiteral("also searched: /media, /run/media, /mnt"));
    auto* qrz = new QFormLayout;
    qrz->addRow(&Find_QRZ);
    qrz->addRow(QStringLiteral("CD folder"), &QrzCdFolder);

    auto* racBox = new QGroupBox(QStringLiteral("RAC CD"));
    auto* rac = new QHBoxLayout(racBox);
    rac->addWidget(&DirectoryEdit1, 1);
    rac->addWidget(&find_RAC);
    rac->addWidget(&BitBtn3);

    auto* vfBox = new QGroupBox(QStringLiteral("VF-Soft"));
    auto* vf = new QVBoxLayout(vfBox);
    vf->addWidget(&vfsoftRACPath);
    vf->addWidget(&cbvfsoftRAC);

    auto* extBox = new QGroupBox(QStringLiteral("Outside call books"));
    auto* ext = new QVBoxLayout(extBox);
    auto* source = new QLabel(QStringLiteral("Databases made by CallBook Migration as dBase tables (.dbf), and "
                                             "the FCC ULS amateur licence database's EN.dat (of l_amat.zip, "
                                             "indexed on first use)."));
    source->setWordWrap(true);
    ext->addWidget(source);
    auto* listRow = new QHBoxLayout;
    Memo.setObjectName(QStringLiteral("Memo"));
    // Several rows can be selected at once: Remove takes them all, Edit only the topmost.
    Memo.setSelectionMode(QAbstractItemView::ExtendedSelection);
    Memo.setDragDropMode(QAbstractItemView::InternalMove);
    listRow->addWidget(&Memo, 1);
    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(&AddCallbook);
    listButtons->addWidget(&EditCallbook);
    listButtons->addWidget(&DeleteCallbook);
    listButtons->addStretch(1);
    listRow->addLayout(listButtons);
    ext->addLayout(listRow);
    ext->addWidget(&cbExtCallbook);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(&BitBtn1);
    buttons->addWidget(&BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(qrz);
    layout->addWidget(racBox);
    layout->addWidget(vfBox);
    layout->addWidget(extBox, 1);
    layout->addLayout(buttons);
    resize(560, 520);
}

void TfmExternalDBUnit::ReadSettings() {
    const auto value = [&](const char* name, const QVariant& defaultValue) {
        return storage_.ReadValue(kMainWindow, QLatin1String(name), defaultValue);
    };
    // The defaults apply while nothing is stored yet: the CD and VF-Soft sources start off, the
    // outside call books on.
    Find_QRZ.setChecked(value("Find_QRZ", false).toBool());
    QrzCdFolder.setText(value("QRZ_CD_Folder", QString()).toString());
    DirectoryEdit1.setText(value("RAC_CD_Drive", QStringLiteral("E:\\")).toString());
    find_RAC.setChecked(value("Find_RAC", false).toBool());
    vfsoftRACPath.setText(
        value("vf-softRACPath", QStringLiteral("C:\\Program Files\\VF-Soft\\RAC\\Tables\\RAC.DB"))
            .toString());
    cbvfsoftRAC.setChecked(value("vf-softRAC", false).toBool());
    cbExtCallbook.setChecked(value("cbExtCallbook", true).toBool());
}

void TfmExternalDBUnit::WriteSettings() {
    storage_.SaveValue(kMainWindow, QStringLiteral("Find_QRZ"), Find_QRZ.isChecked());
    storage_.SaveValue(kMainWindow, QStringLiteral("QRZ_CD_Folder"), QrzCdFolder.text().trimmed());
    storage_.SaveValue(kMainWindow, QStringLiteral("RAC_CD_Drive"), DirectoryEdit1.text());
    storage_.SaveValue(kMainWindow, QStringLiteral("Find_RAC"), find_RAC.isChecked());
    storage_.SaveValue(kMainWindow, QStringLiteral("vf-softRACPath"), vfsoftRACPath.text());
    storage_.SaveValue(kMainWindow, QStringLiteral("vf-softRAC"), cbvfsoftRAC.isChecked());
    storage_.SaveValue(kMainWindow, QStringLiteral("cbExtCallbook"), cbExtCallbook.isChecked());
}

// Rebuilds the list box so that row n shows record n of list_. The edit, delete and drop handlers
// use row numbers as record indexes, so each change of list_ must be followed by this call.
void TfmExternalDBUnit::FillList(int current) {
    Memo.clear();
    for (const TExtCallbookRecord& record : list_.Records()) {
        auto* item = new QListWidgetItem(record.Title, &Memo);
        const QString reason = ExtCallbookDatabases::NotSearchedReason(QDir::fromNativeSeparators(record.Path));
        if (!reason.isEmpty()) {
            // The item's text may carry the reason behind the title, which is why
            // EditCallbookClick takes the title from list_ and not from the item.
            item->setText(QStringLiteral("%1  (%2)").arg(record.Title, reason));
            item->setForeground(Qt::gray);
        }
        item->setToolTip(QDir::toNativeSeparators(record.Path));
    }
    // The range check covers the empty list, where row 0 does not exist and nothing is made
    // current.
    if (current >= 0 && current < Memo.count())
        Memo.setCurrentRow(current);
}

void TfmExternalDBUnit::AddCallbookClick() {
    TfmEditExtCallbook dialog(this);
    // Add runs only after OK; when it returns false the list box is left as it is. After a
    // successful Add the last row becomes current.
    if (ExecEntry(dialog) &&
        list_.Add(dialog.edTitle.text(), QDir::fromNativeSeparators(dialog.edProgramm.text().trimmed())))
        FillList(int(list_.Records().size()) - 1);
}

void TfmExternalDBUnit::EditCallbookClick() {
    const QList<QListWidgetItem*> selected = Memo.selectedItems();
    if (selected.isEmpty())
        return;
    // The search for the smallest row starts one past the end, as the selected items need not come
    // in row order: rows 4 and 2 give 2.
    int row = Memo.count();
    for (QListWidgetItem* item : selected)
        row = std::min(row, Memo.row(item));
    const TExtCallbookRecord record = list_.Records().at(row);
    TfmEditExtCallbook dialog(this);
    dialog.edTitle.setText(record.Title);
    dialog.edProgramm.setText(QDir::toNativeSeparators(record.Path));
    if (!ExecEntry(dialog))
        return;
    list_.Edit(row, dialog.edTitle.text(), QDir::fromNativeSeparators(dialog.edProgramm.text().trimmed()));
    FillList(row);
}

void TfmExternalDBUnit::DeleteCallbookClick() {
    QList<int> rows;
    for (QListWidgetItem* item : Memo.selectedItems())
        rows << Memo.row(item);
    // The rows are collected first and removed in one call, because removing them one at a time
    // would shift the numbers of those still to go.
    list_.Remove(rows);
    FillList(0);
}

bool TfmExternalDBUnit::DropItem(int from, int target) {
    // Move answers with the row where the item ended up, which becomes the current one, or with
    // nothing, and then the list box is not rebuilt.
    const std::optional<int> to = list_.Move(from, target);
    if (to)
        FillList(*to);
    return to.has_value();
}

QString TfmExternalDBUnit::RacTestText() {
    return QStringLiteral("The RAC CD library exists only for Windows: the RAC CD cannot be read here.");
}

void TfmExternalDBUnit::BitBtn3Click() {
    ShowMessage(RacTestText());
}

void TfmExternalDBUnit::reject() {
    // QDialog::reject ends in done(), which saves what the controls hold. Reading the stored
    // values back first makes that save write the old values; without it Cancel would keep the
    // edits. The list is not reloaded, so its changes stay.
    ReadSettings();
    QDialog::reject();
}

void TfmExternalDBUnit::done(int result) {
    // Every close stores the switches the controls hold and the list, Cancel included.
    WriteSettings();
    QString error;
    // A failed write is shown and logged but does not stop the dialog from closing.
    if (!ExtCallbookFile::Write(vazPath_, list_.Records(), &error)) {
        ShowMessage(
            QStringLiteral("%1 could not be written: %2").arg(QDir::toNativeSeparators(vazPath_), error));
        qCWarning(lcLookup, "%s: %s", qUtf8Printable(vazPath_), qUtf8Printable(error));
    }
    QDialog::done(result);
}
