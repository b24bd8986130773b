#include "contest/TfmAddPlugin.h"

#include <QVBoxLayout>

TfmAddPlugin::TfmAddPlugin(const QString& pluginFolder, QWidget* parent)
    : QDialog(parent), plugins_(ContestPluginHost::ListPlugins(pluginFolder)) {
    setObjectName(QStringLiteral("TfmAddPlugin"));
    setWindowTitle(QStringLiteral("Contest Plugins"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&PluginsMemo);
    for (const ContestPluginListing& plugin : plugins_) {
        auto* item = new QListWidgetItem(plugin.Name, &PluginsMemo);
        item->setData(Qt::UserRole, plugin.FileName);
    }
    connect(&PluginsMemo, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        chosen_ = item->data(Qt::UserRole).toString();
        if (!chosen_.trimmed().isEmpty())
            accept();
    });
}
