#pragma once

// The frame conversions moved to the shell, where every window can use them.
#include "app/shell/FrameGeometry.h"
