#include "lookup/callbook/CallbookChain.h"

CallbookChain::CallbookChain(FormStorage& storage, std::function<const SqlExecutor*()> database,
                             QObject* parent)
    : QObject(parent), settings_(storage),
      local_(settings_, std::move(database), [this](bool checked) { emit LocalCallbookChecked(checked); }),
      qrz_(settings_), rac_(settings_), external_(settings_), vfSoft_(settings_) {}

void CallbookChain::AskAll(const QString& call, TFindCallbook& answer) {
    for (CallbookSource* source : Sources())
        source->Find(call, answer);
}
