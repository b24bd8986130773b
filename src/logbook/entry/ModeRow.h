#pragma once

#include <QString>

// One row of the entry panel's mode list: the mode and its report pattern,
// which is also the mode's default report ("59", "599", "595").
struct ModeRow {
    QString Mode;
    QString Rst;
};
