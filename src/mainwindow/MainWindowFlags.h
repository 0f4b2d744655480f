#pragma once

// Whether closing the main window saves: it moved since its grid last appeared or since the
// last save, or a group was selected since the last save. Every successful save clears both.
extern bool windowMoved;
extern bool groupChanged;
