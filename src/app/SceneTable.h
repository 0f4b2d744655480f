#pragma once

#include "shell/Scenes.h"

#include <QList>

class Info;

// The program's nine windows, in the order of the table, with their views built on `info`.
// A window whose view does not exist yet has an empty factory.
QList<Scene> sceneTable(Info& info);
// Registers the table with the scenes.
void registerSceneTable(Info& info);

namespace SceneId {
inline const QString main = QStringLiteral("Zembrane");
inline const QString settings = QStringLiteral("Zembrane Settings");
inline const QString about = QStringLiteral("About Zembrane");
inline const QString hint = QStringLiteral("Zembrane Hint");
inline const QString editor = QStringLiteral("Edit Button");
inline const QString size = QStringLiteral("Button Settings");
inline const QString arrange = QStringLiteral("Arrange");
inline const QString search = QStringLiteral("Button Search");
inline const QString color = QStringLiteral("Button Color");
} // namespace SceneId
