#include "model/UniqueButtonName.h"

#include <QSet>

namespace {

QString comparable(const QString& name)
{
    return name.toLower().normalized(QString::NormalizationForm_C);
}

} // namespace

QString uniqueButtonName(const QList<ButtonData>& buttons, const QString& name)
{
    QSet<QString> taken;
    taken.reserve(buttons.size());
    for (const ButtonData& b : buttons)
        taken.insert(comparable(b.name));
    QString candidate = name;
    // Ends: every round takes a new number, and only buttons.size() names are taken.
    for (qint64 k = 1; taken.contains(comparable(candidate)); ++k)
        candidate = name + QString::number(k);
    return candidate;
}
