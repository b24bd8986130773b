#pragma once

#include <bitset>

// The grid commands, in button and action order 0..12.
enum TUsedAction {
    uaRefresh,
    uaGrouping,
    uaColumns,
    uaExpand,
    uaCollaps,
    uaExcel,
    uaExcelAll,
    uaSelectAll,
    uaSaveSet,
    uaRestoreSet,
    uaClearSet,
    uaSummary,
    uaBands,
};

constexpr int kUsedActionCount = 13;

// A set of grid commands, bit i for command i (the full set is 0x1FFF).
using TUsedActions = std::bitset<kUsedActionCount>;
