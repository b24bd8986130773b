#include "widgets/GridRegistryLayout.h"

#include "widgets/GridViewHeader.h"
#include "widgets/OwnLayoutView.h"

#include <QHeaderView>

GridRegistryLayout::GridRegistryLayout(QAbstractItemView& view, const QString& registryFile)
    : QObject(&view), view_(view), registry_(registryFile) {}

GridRegistryLayout& GridRegistryLayout::Attach(QAbstractItemView& view, const QString& registryFile) {
    if (GridRegistryLayout* layout = Of(&view))
        return *layout;
    // Owned by the view through Qt's parent, like the view's other parts.
    return *new GridRegistryLayout(view, registryFile);
}

GridRegistryLayout* GridRegistryLayout::Of(const QAbstractItemView* view) {
    return view ? view->findChild<GridRegistryLayout*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool GridRegistryLayout::UsesRegistry() const {
    return storeToRegistry_ && !registryPath_.trimmed().isEmpty();
}

QByteArray GridRegistryLayout::CurrentLayout() const {
    // The log grid knows best what its layout holds.
    if (const auto* logGrid = dynamic_cast<const OwnLayoutView*>(&view_))
        return logGrid->SaveLayout();
    const QHeaderView* header = GridViewHeader::Of(&view_);
    return header ? header->saveState() : QByteArray();
}

bool GridRegistryLayout::ApplyLayout(const QByteArray& layout) {
    if (auto* logGrid = dynamic_cast<OwnLayoutView*>(&view_))
        return logGrid->RestoreLayout(layout);
    QHeaderView* header = GridViewHeader::Of(&view_);
    return header && !layout.isEmpty() && header->restoreState(layout);
}

bool GridRegistryLayout::SaveTo(const QString& key) {
    const QByteArray layout = CurrentLayout();
    return !key.trimmed().isEmpty() && !layout.isEmpty() &&
           registry_.WriteBinary(key, QString::fromLatin1(kValueName), layout);
}

bool GridRegistryLayout::LoadFrom(const QString& key) {
    if (key.trimmed().isEmpty() || !registry_.KeyExists(key))
        return false;
    const std::optional<QByteArray> layout = registry_.ReadBinary(key, QString::fromLatin1(kValueName));
    return layout && ApplyLayout(*layout);
}

bool GridRegistryLayout::DeleteKey(const QString& key) {
    return !key.trimmed().isEmpty() && registry_.DeleteKey(key);
}
