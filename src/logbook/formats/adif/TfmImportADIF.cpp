#include "logbook/formats/adif/TfmImportADIF.h"

#include "data/TAdm.h"
#include "platform/CodePage.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {

const QString kWindow = QStringLiteral("TfmImportADIF");
const QString kFile = QStringLiteral("feADIFFile");
const QString kDuplicates = QStringLiteral("cbRemoveDuplicates");
const QString kSaveTime = QStringLiteral("rgSaveTime");
const QString kCodePage = QStringLiteral("CodePage");

} // namespace

TfmImportADIF::TfmImportADIF(FormStorage& storage, QWidget* parent) : QDialog(parent), storage_(storage) {
    setObjectName(kWindow);
    setWindowTitle(QStringLiteral("Import from ADIF-format"));
    feADIFFile.setObjectName(kFile);
    btBrowse.setObjectName(QStringLiteral("btBrowse"));
    ConputeDXCCfromCallsign.setObjectName(QStringLiteral("ConputeDXCCfromCallsign"));
    cbRemoveDuplicates.setObjectName(kDuplicates);
    TimeOff.setObjectName(QStringLiteral("TimeOff"));
    TimeOn.setObjectName(QStringLiteral("TimeOn"));
    Comment.setObjectName(QStringLiteral("Comment"));
    CodePage.setObjectName(kCodePage);
    for (const auto& [name, caption] : CodePage::Choosable())
        CodePage.addItem(caption, name);

    auto* layout = new QVBoxLayout(this);
    auto* file = new QHBoxLayout;
    file->addWidget(&feADIFFile, 1);
    file->addWidget(&btBrowse);
    layout->addLayout(file);
    layout->addWidget(&ConputeDXCCfromCallsign);
    layout->addWidget(&cbRemoveDuplicates);
    auto* saveTime = new QGroupBox(QStringLiteral("Save time"), this);
    saveTime->setObjectName(kSaveTime);
    auto* times = new QVBoxLayout(saveTime);
    times->addWidget(&TimeOff);
    times->addWidget(&TimeOn);
    layout->addWidget(saveTime);
    auto* codePage = new QFormLayout;
    codePage->addRow(QStringLiteral("Text that is not UTF-8 is in"), &CodePage);
    layout->addLayout(codePage);
    layout->addWidget(new QLabel(QStringLiteral("Comment for all imported records"), this));
    layout->addWidget(&Comment);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfmImportADIF::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfmImportADIF::reject);
    connect(&btBrowse, &QPushButton::clicked, this, &TfmImportADIF::Browse);
    layout->addWidget(buttons);

    feADIFFile.setText(storage_.ReadValue(kWindow, kFile, QStringLiteral("*.adi")).toString());
    ConputeDXCCfromCallsign.setChecked(true);
    cbRemoveDuplicates.setChecked(storage_.ReadValue(kWindow, kDuplicates, true).toBool());
    const bool timeOn = storage_.ReadValue(kWindow, kSaveTime, 0).toInt() == 1;
    TimeOn.setChecked(timeOn);
    TimeOff.setChecked(!timeOn);
    const QByteArray page =
        storage_.ReadValue(kWindow, kCodePage, QString::fromLatin1(CodePage::LocaleName(QLocale())))
            .toString()
            .toLatin1();
    CodePage.setCurrentIndex(std::max(0, CodePage.findData(page)));
    storage_.RestoreGeometry(*this);
    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, this);
}

AdifImportOptions TfmImportADIF::Options() const {
    AdifImportOptions options;
    options.TimeOffWins = TimeOff.isChecked();
    options.RemoveDuplicates = cbRemoveDuplicates.isChecked();
    options.ComputeDxcc = ConputeDXCCfromCallsign.isChecked();
    options.Comment = Comment.toPlainText();
    options.CodePage = CodePage.currentData().toByteArray();
    return options;
}

void TfmImportADIF::accept() {
    storage_.SaveValue(kWindow, kFile, FileName());
    storage_.SaveValue(kWindow, kDuplicates, cbRemoveDuplicates.isChecked());
    storage_.SaveValue(kWindow, kSaveTime, TimeOn.isChecked() ? 1 : 0);
    storage_.SaveValue(kWindow, kCodePage, QString::fromLatin1(CodePage.currentData().toByteArray()));
    storage_.SaveGeometry(*this);
    QDialog::accept();
}

void TfmImportADIF::Browse() {
    const QString start = QFileInfo(FileName()).absolutePath();
    const QString path =
        QFileDialog::getOpenFileName(this, windowTitle(), start, QStringLiteral("ADIF (*.adi)"));
    if (!path.isEmpty())
        feADIFFile.setText(path);
}
