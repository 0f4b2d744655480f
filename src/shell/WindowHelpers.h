#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QPushButton;
class QWidget;

// The first top-level window (in the order the windows were created) whose title equals
// `title` (canonically equivalent Unicode, case-sensitive, not trimmed); visible or not. nullptr
// when none.
QWidget* findWindow(const QString& title);

// Moves the window with that title so that its frame's origin, measured as the original program
// measures it (from the bottom-left corner of the main screen, y upwards), is half the difference
// between the sizes of the main screen's available area and of the frame. The available area's
// own position is not added. Without a main screen the area counts as empty.
void centerWindow(const QString& title);

namespace Centering {
// The frame origin in bottom-left coordinates.
QPointF frameOrigin(QSizeF available, QSizeF frame);
// That origin as the top-left corner of the frame in Qt's coordinates, for a main screen with
// the given geometry (a null rectangle when there is no screen).
QPoint topLeft(const QRect& screenGeometry, QSizeF available, QSize frame);
} // namespace Centering

// Logs "Remove titlebar buttons for <title>"; when the window exists, logs "Window found: <title>"
// and leaves it only its close button (no minimise, no maximise).
void removeTitlebarButtons(const QString& title);
// The same for the open window of scene `identifier`, logged under the scene's title.
void removeSceneTitlebarButtons(const QString& identifier);

// A push button whose label is `title` as plain text, centred, stretching over the whole width
// its row offers.
QPushButton* wideLabel(const QString& title, QWidget* parent = nullptr);

// The user manual: "Zembrane Mac User Manual.pdf" beside the program or in its share folder.
inline const QString userManualFileName = QStringLiteral("Zembrane Mac User Manual.pdf");
// The first folder of `folders` that holds the manual, as the manual's path; empty when none.
QString findUserManual(const QStringList& folders);
QStringList userManualFolders();
// Opens the manual in the desktop's PDF viewer; "PDF not found in bundle." when it is missing,
// an alert when the desktop cannot open it.
void openUserManual();
// The same with the manual looked up in `folders`.
void openUserManualFrom(const QStringList& folders);

// One desktop notification, with a link that a click on it opens.
void postUserNotification(const QString& title, const QString& subtitle, const QString& body,
                          const QString& link);
