#pragma once

#include "shell/SceneId.h"
#include "shell/Scenes.h"

#include <QList>

class Info;

// The program's nine windows, in the order of the table, with their views built on `info`.
QList<Scene> sceneTable(Info& info);
// Registers the table with the scenes.
void registerSceneTable(Info& info);
