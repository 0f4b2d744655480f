/*
 * Defines the two process-wide flags that the main window tests before saving.
 */
#include "mainwindow/MainWindowFlags.h"

bool windowMoved = false;
bool groupChanged = false;
