/*
 * Finds a group by comparing names in lower case and composed Unicode form, so "é" matches whether
 * stored as one code point or as "e" plus an accent.
 */
#include "mainwindow/FindGroup.h"

namespace {

QString folded(const QString& text)
{
    return text.toLower().normalized(QString::NormalizationForm_C);
}

} // namespace

int findGroup(const QList<GroupData>& groups, const QString& name)
{
    const QString wanted = folded(name);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (folded(groups.at(i).name) == wanted)
            return int(i);
    }
    return -1;
}
