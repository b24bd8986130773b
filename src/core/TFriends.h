#pragma once

#include <QString>

// A note on a befriended station; a call may have several.
struct TFriends {
    QString Call;
    QString Note;

    bool operator==(const TFriends&) const = default;
};
