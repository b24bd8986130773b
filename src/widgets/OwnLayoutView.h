#pragma once

#include <QByteArray>

// A grid view whose saved layout holds more than its header's state (the log
// grid keeps its sort order and hidden columns too). Grid layout storage asks
// such a view for its layout instead of reading the header.
class OwnLayoutView {
public:
    virtual ~OwnLayoutView() = default;
    virtual QByteArray SaveLayout() const = 0;
    virtual bool RestoreLayout(const QByteArray& layout) = 0;
};
