#pragma once

// Height of the available area of the primary screen, in points; 0 without a screen (also
// when no GUI application runs).
double mainScreenVisibleHeight();
