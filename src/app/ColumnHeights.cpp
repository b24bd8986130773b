#include "app/ColumnHeights.h"

#include <algorithm>

namespace ColumnHeights {

Heights Share(const Input& input) {
    Heights heights{input.Entry.Minimum, input.Previous.Minimum, 0, input.Log.Minimum};
    int free = input.Column - heights.Entry - heights.Previous - heights.Log;
    // Each in turn takes up to what it wants from what is left.
    const auto take = [&free](int& height, int wanted) {
        const int more = std::clamp(wanted - height, 0, std::max(free, 0));
        height += more;
        free -= more;
    };
    take(heights.Log, input.Log.Wanted);
    take(heights.Entry, input.Entry.Wanted);
    take(heights.MapArea, input.MapArea);
    take(heights.Previous, input.Previous.Wanted);
    heights.Log += std::max(free, 0);
    return heights;
}

} // namespace ColumnHeights
