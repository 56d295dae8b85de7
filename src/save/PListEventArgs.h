#pragma once
// What one change of a PList was: the item added or removed and its position
// (-1 when a Remove found no such item).

namespace reef {

template <typename T>
struct PListEventArgs {
    T Item{};
    int Index = -1;
};

}  // namespace reef
