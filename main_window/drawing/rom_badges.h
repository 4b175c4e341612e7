#pragma once

class QLabel;

namespace main_window {

// The MT-32 indicator's three badges (ROMs there, incomplete, missing), drawn in the labels' own
// font at the height of its text, so they grow with the desktop's font and its scale. All three
// take the widest one's size, so the window keeps its width whichever shows. Drawn again when
// the font or the screen's pixel density changes.
void drawRomBadges(QLabel* present, QLabel* incomplete, QLabel* missing);

} // namespace main_window
