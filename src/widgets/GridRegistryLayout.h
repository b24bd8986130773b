#pragma once

#include "platform/Registry.h"

#include <QObject>
#include <QString>

class QAbstractItemView;

// A grid's column layout kept in the registry store: the layout of the view's
// header under a key path, as the binary value "Layout". It carries the
// grid's registry path and its store-to-registry option, and is a child of its
// view, so it lives exactly as long as the grid.
class GridRegistryLayout : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kValueName = "Layout";

    // The layout store of the view, made as the view's child the first time.
    static GridRegistryLayout& Attach(QAbstractItemView& view, const QString& registryFile = {});
    // The layout store of a view, or null when it has none.
    static GridRegistryLayout* Of(const QAbstractItemView* view);

    QString RegistryPath() const { return registryPath_; }
    void SetRegistryPath(const QString& path) { registryPath_ = path; }
    bool StoreToRegistry() const { return storeToRegistry_; }
    void SetStoreToRegistry(bool on) { storeToRegistry_ = on; }
    // The grid keeps its layout in the registry: the option is on and the path is not blank.
    bool UsesRegistry() const;

    bool SaveTo(const QString& key);
    // False when the key is missing or holds no layout this grid can take; the
    // grid then keeps its layout.
    bool LoadFrom(const QString& key);
    bool DeleteKey(const QString& key);

    QAbstractItemView& View() const { return view_; }

private:
    GridRegistryLayout(QAbstractItemView& view, const QString& registryFile);

    QByteArray CurrentLayout() const;
    bool ApplyLayout(const QByteArray& layout);

    QAbstractItemView& view_;
    Registry registry_;
    QString registryPath_;
    bool storeToRegistry_ = false;
};
