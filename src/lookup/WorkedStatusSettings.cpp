#include "lookup/WorkedStatusSettings.h"

#include "widgets/FormStorage.h"

WorkedStatusSettings::WorkedStatusSettings(FormStorage& storage, const QString& window, QObject* parent)
    : QObject(parent) {
    const std::pair<QAction*, std::pair<const char*, const char*>> items[] = {
        {&ShowQSLinfo, {"ShowQSLinfo", "Show the QSL info"}},
        {&cbUseeQSL, {"cbUseeQSL", "Take into  QSL card"}},
        {&cbUseeLotW, {"cbUseeLotW", "Take into LotW"}},
        {&cbUseeQSLcc, {"cbUseeQSLcc", "Take into eQSL"}},
        {&TakeintoQSLMode1, {"TakeintoQSLMode1", "Take into  QSL Mode"}},
        {&TakeintoQSLBand1, {"TakeintoQSLBand1", "Take into  QSL Band"}},
        {&Showthecolorofthestatusofthecallsign1,
         {"Showthecolorofthestatusofthecallsign1", "Show the color of the status of the call sign"}},
    };
    for (const auto& [action, names] : items) {
        const QString name = QString::fromLatin1(names.first);
        const QString stored = name + QStringLiteral("_Checked");
        action->setObjectName(name);
        action->setText(QString::fromLatin1(names.second));
        action->setCheckable(true);
        action->setChecked(storage.ReadValue(window, stored, true).toBool());
        connect(action, &QAction::toggled, this, [this, &storage, window, stored](bool on) {
            storage.SaveValue(window, stored, on);
            emit Changed();
        });
    }
}

QList<QAction*> WorkedStatusSettings::Items() {
    return {&ShowQSLinfo,      &cbUseeQSL,        &cbUseeLotW,
            &cbUseeQSLcc,      &TakeintoQSLMode1, &TakeintoQSLBand1,
            &Showthecolorofthestatusofthecallsign1};
}

ConfirmationRules WorkedStatusSettings::Rules() const {
    ConfirmationRules rules;
    rules.Qsl = cbUseeQSL.isChecked();
    rules.Lotw = cbUseeLotW.isChecked();
    rules.Eqsl = cbUseeQSLcc.isChecked();
    rules.ByBand = TakeintoQSLBand1.isChecked();
    rules.ByMode = TakeintoQSLMode1.isChecked();
    return rules;
}
