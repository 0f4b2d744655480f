#pragma once

#include "model/Records.h"

#include <QList>
#include <QString>

// The name a button gets when it is put into a group holding `buttons`: `name` itself when no
// button there has it, letter case ignored, else `name` followed by 1, 2, 3 ... (the first
// that is free). Names compare after Unicode lower-casing, composed and decomposed forms alike.
QString uniqueButtonName(const QList<ButtonData>& buttons, const QString& name);
