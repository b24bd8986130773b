#include "core/CallbookFillOptions.h"

CallbookFillOptions CallbookFillOptions::FromText(const QString& text) {
    const auto on = [&text](int at) { return at < text.size() && text[at] == '1'; };
    return {on(0), on(1), on(2), on(3), on(4)};
}

QString CallbookFillOptions::ToText() const {
    QString text;
    for (const bool on : {Name, QTH, State, Manager, Grid})
        text += on ? '1' : '0';
    return text;
}
