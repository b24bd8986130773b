#include "station/rig/HamlibModelList.h"

#include "station/rig/HamlibRig.h"

#include <hamlib/rig.h>

#include <algorithm>

namespace {

int AddModel(const rig_caps* caps, rig_ptr_t data) {
    auto* models = static_cast<QList<HamlibModel>*>(data);
    models->append({static_cast<int>(caps->rig_model), QString::fromLatin1(caps->mfg_name).trimmed(),
                    QString::fromLatin1(caps->model_name).trimmed()});
    return 1; // go on
}

} // namespace

QString HamlibModel::Caption() const {
    return Manufacturer.isEmpty() ? Name : Manufacturer + QLatin1Char(' ') + Name;
}

QList<HamlibModel> HamlibModels() {
    PrepareHamlib();
    QList<HamlibModel> models;
    rig_list_foreach(AddModel, &models);
    std::sort(models.begin(), models.end(), [](const HamlibModel& a, const HamlibModel& b) {
        const int byMaker = QString::compare(a.Manufacturer, b.Manufacturer, Qt::CaseInsensitive);
        if (byMaker != 0)
            return byMaker < 0;
        const int byName = QString::compare(a.Name, b.Name, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.Model < b.Model;
    });
    return models;
}

int NetRigctlModel() {
    return RIG_MODEL_NETRIGCTL;
}

int DummyRigModel() {
    return RIG_MODEL_DUMMY;
}
