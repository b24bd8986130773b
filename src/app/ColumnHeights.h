#pragma once

// How the main window's column shares its height among the entry, the previous
// contacts, the map area and the log: on a short screen the log keeps room for
// its rows before the entry grows past its smallest, then the map area and the
// previous contacts take what is left, and the log the rest.
namespace ColumnHeights {

struct Part {
    int Minimum = 0;
    int Wanted = 0;
};

struct Input {
    int Column = 0; // the column's height without its splitter handles
    Part Entry;
    Part Previous;  // zero when the column does not hold the previous contacts
    int MapArea = 0; // the map area's height when it is shown, else 0
    Part Log;       // Wanted: the header and the rows the log should show
};

struct Heights {
    int Entry = 0;
    int Previous = 0;
    int MapArea = 0;
    int Log = 0;
    bool operator==(const Heights&) const = default;
};

Heights Share(const Input& input);

} // namespace ColumnHeights
