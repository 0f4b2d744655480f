/*
 * Writes a button as its JSON line for a drag, and reads dropped text back after checking its
 * size, its syntax and its member names, in that order.
 */
#include "model/ButtonDrag.h"

#include "model/JsonText.h"
#include "model/RecordsJson.h"

#include <QStringList>

namespace ButtonDrag {

QByteArray toData(const ButtonData& button)
{
    return RecordsJson::buttonLine(button);
}

Expected<ButtonData> fromData(const QByteArray& data)
{
    if (data.size() > maxDataSize)
        return unexpected(QStringLiteral("The dropped text is too long for a button."));
    Expected<QJsonObject> object = JsonText::parseObject(data);
    if (!object)
        return unexpected(object.error());
    // Must hold each key that buttonLine writes, or a button dragged from here would be refused on
    // drop.
    static const QStringList keys = {
        QStringLiteral("name"),  QStringLiteral("text"),      QStringLiteral("hint"),
        QStringLiteral("short"), QStringLiteral("shortKey"),  QStringLiteral("watch"),
        QStringLiteral("match"), QStringLiteral("textColor"), QStringLiteral("backColor")};
    // One unknown member refuses the whole drop; absent members are left to buttonFromJson.
    for (auto it = object->constBegin(); it != object->constEnd(); ++it) {
        if (!keys.contains(it.key()))
            return unexpected(
                QStringLiteral("The dropped text has a member a button does not have."));
    }
    return RecordsJson::buttonFromJson(*object);
}

} // namespace ButtonDrag
