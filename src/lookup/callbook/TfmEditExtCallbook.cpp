/*
 * Edits the title and file path of one call-book entry. Browse passes the file dialog's choice to
 * FileChosen, which fills both fields; OK and Cancel only close the dialog with their result, and
 * the caller reads the fields afterwards.
 */
#include "lookup/callbook/TfmEditExtCallbook.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>

TfmEditExtCallbook::TfmEditExtCallbook(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfmEditExtCallbook"));
    setWindowTitle(QStringLiteral("Callbook"));
    edTitle.setObjectName(QStringLiteral("edTitle"));
    edProgramm.setObjectName(QStringLiteral("edProgramm"));
    auto* file = new QHBoxLayout;
    file->addWidget(&edProgramm, 1);
    file->addWidget(&Browse);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Title"), &edTitle);
    form->addRow(QStringLiteral("Callbook"), file);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    edProgramm.setMinimumWidth(360);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(&Browse, &QPushButton::clicked, this, [this] {
        FileChosen(
            QFileDialog::getOpenFileName(this, QStringLiteral("Callbook"), edProgramm.text(), FileFilter()));
    });
}

QString TfmEditExtCallbook::FileFilter() {
    return QStringLiteral("Call books (*.dat *.DAT *.dbf *.DBF);;FCC ULS EN.dat (*.dat *.DAT);;"
                          "dBase call books (*.dbf *.DBF)");
}

void TfmEditExtCallbook::FileChosen(const QString& path) {
    // A cancelled file dialog leaves both fields as they were.
    if (path.isEmpty())
        return;
    edProgramm.setText(QDir::toNativeSeparators(path));
    // Each choice replaces the title, even one typed by hand: /data/uls/EN.dat gives the title
    // EN.dat.
    edTitle.setText(QFileInfo(path).fileName());
}
