// The sizes of "DragonScene"'s lists that the game server relies on (its builder is
// declared with the lobby's scenes). Constants.
#pragma once

namespace scenes {

inline constexpr int kRecordedChips = 10;  // entries of each seat's recorded chip list
inline constexpr int kStripLength = 10;    // images of the results strip
inline constexpr int kGridRows = 6, kGridColumns = 12;  // cells of the history grid
inline constexpr int kSlotRows = 8;        // slot rows of the history panel

}  // namespace scenes
