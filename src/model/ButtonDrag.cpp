#include "model/ButtonDrag.h"

#include "model/JsonText.h"
#include "model/RecordsJson.h"

namespace ButtonDrag {

QByteArray toData(const ButtonData& button)
{
    return RecordsJson::buttonLine(button);
}

Expected<ButtonData> fromData(const QByteArray& data)
{
    Expected<QJsonObject> object = JsonText::parseObject(data);
    if (!object)
        return unexpected(object.error());
    return RecordsJson::buttonFromJson(*object);
}

} // namespace ButtonDrag
