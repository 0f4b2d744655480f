#pragma once

#include <QString>

// The identifiers of the program's nine windows, by which the windows open and find one
// another. The scene table (src/app) gives each one its row.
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
