/*
 * Edits one auto-update record in a small modal form. The caller fills the fields with SetRecord,
 * runs the dialog and, after it was accepted, reads the result with Record; the dialog itself
 * stores nothing. PickFolder changes the location field and leaves the other fields alone.
 */
#include "app/TfmAutoupdateFileEdit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

TfmAutoupdateFileEdit::TfmAutoupdateFileEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfmAutoupdateFileEdit"));
    setWindowTitle(QStringLiteral("Autoupdate file"));
    if (parent)
        setPalette(parent->window()->palette()); // the main window's colour
    URL = new QLineEdit(this);
    URL->setObjectName(QStringLiteral("URL"));
    Location = new QLineEdit(this);
    Location->setObjectName(QStringLiteral("Location"));
    // The limit also cuts text set by code, so a longer location passed to SetRecord is shortened
    // as well.
    Location->setMaxLength(AutoupdateFile::TextCapacity);
    LocationButton = new QToolButton(this);
    LocationButton->setText(QStringLiteral("..."));
    FileName = new QLineEdit(this);
    FileName->setObjectName(QStringLiteral("FileName"));
    cbAutoStart = new QCheckBox(QStringLiteral("Autoloading"), this);
    cbAutoStart->setObjectName(QStringLiteral("cbAutoStart"));

    auto* folder = new QHBoxLayout;
    folder->addWidget(Location, 1);
    folder->addWidget(LocationButton);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("URL"), URL);
    form->addRow(QStringLiteral("Location"), folder);
    form->addRow(QStringLiteral("File name"), FileName);
    form->addRow(QString(), cbAutoStart);
    auto* buttons = new QDialogButtonBox(this);
    // The roles decide the outcome: AcceptRole makes the button box emit accepted, RejectRole
    // rejected, and these close the dialog below.
    OkButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    CancelButton = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Only the width is chosen; the height is what the layout asks for.
    resize(520, sizeHint().height());

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(LocationButton, &QToolButton::clicked, this, &TfmAutoupdateFileEdit::PickFolder);
}

void TfmAutoupdateFileEdit::SetRecord(const TAutoupdateFileRecord& record) {
    URL->setText(record.Url);
    Location->setText(record.Location);
    FileName->setText(record.FileName);
    cbAutoStart->setChecked(record.AutoLoad);
}

// Starts from a fresh record, so whatever the form does not show has its default value in the
// result. A caller who wants to keep such a value must copy it from the old record. Texts lose
// blanks at both ends.
TAutoupdateFileRecord TfmAutoupdateFileEdit::Record() const {
    TAutoupdateFileRecord record;
    record.Url = URL->text().trimmed();
    record.Location = Location->text().trimmed();
    record.FileName = FileName->text().trimmed();
    record.AutoLoad = cbAutoStart->isChecked();
    return record;
}

void TfmAutoupdateFileEdit::PickFolder() {
    // The picker opens at the typed folder, or at the desktop while the field is empty.
    const QString start = Location->text().isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                              : Location->text();
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Location"), start);
    // Cancelling the picker gives an empty string, which must not wipe the typed location.
    if (!folder.isEmpty())
        Location->setText(folder);
}
