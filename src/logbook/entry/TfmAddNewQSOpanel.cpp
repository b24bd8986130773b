/*
 * Shows the satellite and propagation boxes and hands their texts to the caller through Fields.
 * The constructor fills the boxes, the first showEvent restores the entry numbers and the place
 * through FormShow, and closeEvent stores them through FormCloseQuery. A change of satellite runs
 * cboxSateliteChange, which writes the propagation mode.
 */
#include "logbook/entry/TfmAddNewQSOpanel.h"

#include "data/TAdm.h"
#include "logbook/entry/SatelliteLists.h"
#include "widgets/FormStorage.h"
#include "widgets/FormTranslator.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The stored name of a box's entry number.
QString StoredName(const QComboBox& list) {
    return list.objectName() + QStringLiteral("_ItemIndex");
}

} // namespace

TfmAddNewQSOpanel::TfmAddNewQSOpanel(const QString& programDir, FormStorage* storage, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), storage_(storage) {
    setObjectName(QStringLiteral("TfmAddNewQSOpanel"));
    setWindowTitle(QStringLiteral("Satelite"));
    // Closing deletes the window, so a plain pointer to it is good only until then.
    setAttribute(Qt::WA_DeleteOnClose);

    cbPropagationmode = new QComboBox(this);
    cbPropagationmode->setObjectName(QStringLiteral("cbPropagationmode"));
    cbPropagationmode->setEditable(true);
    cbPropagationmode->setMaxVisibleItems(20);
    cbPropagationmode->addItems(SatelliteLists::PropagationModes());
    cboxSatelite = new QComboBox(this);
    cboxSatelite->setObjectName(QStringLiteral("cboxSatelite"));
    // The folder and the file name are joined as they are, so programDir must end with a
    // separator.
    cboxSatelite->addItems(SatelliteLists::ReadList(programDir + QStringLiteral("Satelite.dat")));
    cboxSatelitemode = new QComboBox(this);
    cboxSatelitemode->setObjectName(QStringLiteral("cboxSatelitemode"));
    cboxSatelitemode->addItems(SatelliteLists::ReadList(programDir + QStringLiteral("SateliteMode.dat")));
    // Connected once the boxes are filled, so that filling them does not run the handler.
    connect(cboxSatelite, &QComboBox::currentTextChanged, this, &TfmAddNewQSOpanel::cboxSateliteChange);

    auto* propagation = new QGroupBox(QStringLiteral("Propagation mode"), this);
    auto* propagationLayout = new QVBoxLayout(propagation);
    propagationLayout->addWidget(cbPropagationmode);
    auto* satellite = new QGroupBox(QStringLiteral("Satelite"), this);
    auto* satelliteLayout = new QFormLayout(satellite);
    satelliteLayout->addRow(QStringLiteral("Satelite"), cboxSatelite);
    satelliteLayout->addRow(QStringLiteral("Satelite mode"), cboxSatelitemode);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(propagation);
    layout->addWidget(satellite);

    if (Adm())
        FormTranslator::TranslateWindow(Adm()->Language, Adm()->ProgramDir, this);
}

SatelliteFields TfmAddNewQSOpanel::Fields() const {
    return {cbPropagationmode->currentText().trimmed(), cboxSatelite->currentText().trimmed(),
            cboxSatelitemode->currentText().trimmed()};
}

void TfmAddNewQSOpanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Once per window: showing it again after raising keeps the operator's choices.
    if (!restored_) {
        restored_ = true;
        FormShow();
    }
}

void TfmAddNewQSOpanel::closeEvent(QCloseEvent* event) {
    // Stored before the close is accepted, after which the window is deleted.
    FormCloseQuery();
    QWidget::closeEvent(event);
}

void TfmAddNewQSOpanel::FormShow() {
    if (!storage_)
        return;
    storage_->RestoreGeometry(*this);
    const QString window = FormStorage::WindowName(*this);
    for (QComboBox* list : {cbPropagationmode, cboxSatelite, cboxSatelitemode}) {
        // A box with nothing stored keeps the empty entry it got when it was filled.
        if (!storage_->HasValue(window, StoredName(*list)))
            continue;
        const int entry = storage_->ReadValue(window, StoredName(*list), -1).toInt();
        // Quiet while the numbers are restored; the handler runs once after the loop instead.
        const QSignalBlocker quiet(list);
        // The propagation list has 18 entries, so 17 selects "TR" while 18 or -1 leaves the box
        // without an entry.
        list->setCurrentIndex(entry >= 0 && entry < list->count() ? entry : -1);
    }
    // In an editable box setCurrentText changes the text but not the entry number, so a "SAT"
    // written by the handler is missing from the stored number and is set again here.
    cboxSateliteChange();
}

void TfmAddNewQSOpanel::FormCloseQuery() {
    if (!storage_)
        return;
    const QString window = FormStorage::WindowName(*this);
    for (const QComboBox* list : {cbPropagationmode, cboxSatelite, cboxSatelitemode})
        storage_->SaveValue(window, StoredName(*list), list->currentIndex());
    storage_->SaveGeometry(*this);
}

void TfmAddNewQSOpanel::cboxSateliteChange() {
    // Going back to the empty satellite leaves the propagation mode as it is.
    if (!cboxSatelite->currentText().trimmed().isEmpty())
        cbPropagationmode->setCurrentText(QStringLiteral("SAT"));
}
