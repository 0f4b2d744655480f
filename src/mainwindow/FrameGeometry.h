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

// The same, with the screens of the running application.
QRect mainScreenGeometry();
QList<QRect> screenGeometries();
