#pragma once

// The frame conversions moved to the shell, where every window can use them.
#include "shell/FrameGeometry.h"
