/*
 * Lets the user pick one award from a list and remembers the pick by its text in the settings
 * file. The constructor fills the list and restores the remembered entry, AwardId gives the id
 * behind the current entry, and the destructor writes its text back.
 */
#include "logbook/edit/TfmAvtozachet.h"

#include "data/settings/TIni.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace {
const QString kSection = QStringLiteral("EditNewQso");
const QString kKey = QStringLiteral("Awards");
} // namespace

TfmAvtozachet::TfmAvtozachet(const AwardTable& awards, const TIni& mainIni, QWidget* parent)
    : QDialog(parent), mainIni_(mainIni) {
    setObjectName(QStringLiteral("fmAvtozachet"));
    setWindowTitle(QStringLiteral("Auto credit for the award"));
    RxDBLookupCombo1.setObjectName(QStringLiteral("RxDBLookupCombo1"));
    RxDBLookupCombo1.setMaxVisibleItems(20);
    for (const AwardTable::Award& award : awards.Awards())
        RxDBLookupCombo1.addItem(award.Description, award.Id);
    // An award that no longer exists leaves the list on the first one.
    const int remembered = RxDBLookupCombo1.findText(mainIni.ReadString(kSection, kKey, QStringLiteral("0")));
    // On an empty list index 0 does not exist and the current index stays -1, the case AwardId and
    // the destructor test for.
    RxDBLookupCombo1.setCurrentIndex(remembered >= 0 ? remembered : 0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    // The layout makes the dialog the combo's parent, but as a member it is destroyed before the
    // dialog deletes its children.
    layout->addWidget(&RxDBLookupCombo1);
    layout->addWidget(buttons);
}

// The window lives for one choice, so its end is where OK and Cancel alike are remembered.
TfmAvtozachet::~TfmAvtozachet() {
    if (RxDBLookupCombo1.currentIndex() >= 0)
        mainIni_.WriteString(kSection, kKey, RxDBLookupCombo1.currentText());
}

std::optional<qint64> TfmAvtozachet::AwardId() const {
    if (RxDBLookupCombo1.currentIndex() < 0)
        return std::nullopt;
    return RxDBLookupCombo1.currentData().toLongLong();
}
