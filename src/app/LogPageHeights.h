#pragma once

// How the log page shares its height between the log grid and the panels under
// it. Every panel there keeps one row or line; the grid keeps its fewest rows
// where the page has room for them beside those lines (else the panels keep
// their lines and the grid a few rows), and the heights the operator dragged,
// or until then the grid's wanted rows, share the rest.
namespace LogPageHeights {

struct Input {
    int Page = 0;       // the grid and the panel area together, without the handle between them
    int GridLeast = 0;  // the grid with the rows it keeps where the page has room
    int GridFewest = 0; // the grid with the rows it keeps beside panels that need more room
    int GridWanted = 0; // the grid with the rows it shows on a page with room
    // The panel in the upper place and the one in the lower place: its height with
    // one row or line, and its own wish; 0 where the place shows no panel.
    int DopLeast = 0;
    int DopWanted = 0;
    int Dop1Least = 0;
    int Dop1Wanted = 0;
    int InnerHandle = 0; // between the two places
    // Heights to keep: the panel area's and the lower place's; 0 for none yet.
    int Dop0 = 0;
    int Dop1 = 0;
};

struct Heights {
    int Grid = 0;
    int Dop0 = 0; // the panel area: both places and the handle between them
    int Dop1 = 0; // the lower place
    int GridMinimum = 0; // the least a drag leaves the grid
    bool operator==(const Heights&) const = default;
};

// The panel area with one row or line of each panel; 0 without panels.
int PanelsLeast(const Input& input);
// The grid keeps GridLeast beside the panels' lines.
bool Fits(const Input& input);
Heights Share(const Input& input);

} // namespace LogPageHeights
