#include "app/LogPageHeights.h"

#include <algorithm>

namespace LogPageHeights {

namespace {

bool Both(const Input& input) {
    return input.DopLeast > 0 && input.Dop1Least > 0;
}

} // namespace

int PanelsLeast(const Input& input) {
    return input.DopLeast + input.Dop1Least + (Both(input) ? input.InnerHandle : 0);
}

bool Fits(const Input& input) {
    return input.Page >= input.GridLeast + PanelsLeast(input);
}

Heights Share(const Input& input) {
    Heights heights;
    const int least = PanelsLeast(input);
    if (least == 0) {
        heights.Grid = input.Page;
        heights.GridMinimum = std::min(input.GridLeast, input.Page);
        return heights;
    }
    const bool fits = Fits(input);
    // Panels that need more room keep their lines; the grid then keeps what it can of its fewest rows.
    heights.GridMinimum = fits ? input.GridLeast : std::clamp(input.Page - least, 0, input.GridFewest);
    const int lowest = std::min(least, input.Page);
    const int highest = std::max(lowest, input.Page - heights.GridMinimum);
    int wanted = input.Dop0;
    if (wanted <= 0) {
        // Until the operator drags: the grid its wanted rows and the panels up to their wish where
        // the page has room, else the panels their lines and the grid the rest.
        const int wish = input.DopWanted + input.Dop1Wanted + (Both(input) ? input.InnerHandle : 0);
        wanted = fits ? std::min(input.Page - input.GridWanted, wish) : least;
    }
    heights.Dop0 = std::clamp(wanted, lowest, highest);
    heights.Grid = input.Page - heights.Dop0;
    if (Both(input)) {
        // The two places share the area as they wish until the operator drags; each keeps its line.
        const int room = heights.Dop0 - input.InnerHandle;
        int lower = input.Dop1;
        if (lower <= 0)
            lower = room * input.Dop1Wanted / std::max(1, input.DopWanted + input.Dop1Wanted);
        const int lowerLeast = std::min(input.Dop1Least, room);
        heights.Dop1 = std::clamp(lower, lowerLeast, std::max(lowerLeast, room - input.DopLeast));
    } else if (input.Dop1Least > 0) {
        heights.Dop1 = heights.Dop0;
    }
    return heights;
}

} // namespace LogPageHeights
