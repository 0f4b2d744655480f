#pragma once

#include "model/Records.h"

#include <QList>
#include <QRect>

// Stored frames keep the original platform's screen coordinates: origin at the bottom-left
// corner of the main screen, y upwards. `mainScreen` is the primary screen's geometry in Qt's
// coordinates (origin top-left, y downwards).
QRect toQtFrame(const Rect& stored, const QRect& mainScreen);
Rect toStoredFrame(const QRect& frame, const QRect& mainScreen);

// True when the frame has an area and overlaps at least one of the screens. A frame that lies
// on no screen (a monitor since removed, or the empty frame of a new group) is not applied.
bool frameOnSomeScreen(const QRect& frame, const QList<QRect>& screens);

// Moves a frame whose top edge sits above the screen it lies on down to that screen's top, so
// its title bar can be reached (a window is never placed with its top off the screen). The
// screen is the one the frame overlaps most; x and the size stay.
QRect keepTopOnScreen(const QRect& frame, const QList<QRect>& screens);

// The same, with the screens of the running application.
QRect mainScreenGeometry();
QList<QRect> screenGeometries();
QList<QRect> availableScreenGeometries();
