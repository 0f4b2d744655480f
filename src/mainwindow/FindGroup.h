#pragma once

#include "model/Records.h"

#include <QList>
#include <QString>

// Index of the first group whose name equals `name`, letter case ignored, or -1.
int findGroup(const QList<GroupData>& groups, const QString& name);
