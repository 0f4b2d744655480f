/*
 * Defines the two shared flags; both start with nothing unsaved.
 */
#include "model/MainWindowFlags.h"

bool windowMoved = false;
bool groupChanged = false;
