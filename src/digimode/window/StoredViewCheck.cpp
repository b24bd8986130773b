#include "digimode/window/StoredViewCheck.h"

#include "widgets/FormStorage.h"

#include <QAction>

namespace {
const QString kWindow = QStringLiteral("TfmMMvari");
} // namespace

void KeepViewCheck(QAction& item, FormStorage& storage, bool defaultOn, const std::function<void(bool)>& apply,
                   QObject* context) {
    const QString key = item.objectName() + QStringLiteral("_Checked");
    item.setCheckable(true);
    const bool on = storage.ReadValue(kWindow, key, defaultOn).toBool();
    item.setChecked(on);
    apply(on);
    QObject::connect(&item, &QAction::toggled, context, [&storage, key, apply](bool checked) {
        apply(checked);
        storage.SaveValue(kWindow, key, checked);
    });
}
