/*
 * Delivers named messages to their subscribers in the poster's own call, so post() returns after
 * the last handler has run. Subscriptions sit in one list; post() first notes the matching ids and
 * then looks each one up again before calling it. The Payload readers let a handler take typed
 * values from the message's map and give none for a missing key or a wrong type.
 */
#include "platform/MessageBus.h"

#include <QPointer>

#include <cmath>
#include <limits>

MessageBus& MessageBus::instance()
{
    static MessageBus bus;
    return bus;
}

void MessageBus::post(const QString& name, const QVariantMap& userInfo)
{
    // Copy the matching handlers first: a handler may subscribe or unsubscribe while we deliver.
    QList<QPair<int, QPointer<QObject>>> targets;
    for (const Entry& e : std::as_const(m_entries)) {
        if (e.name == name)
            targets.append({e.id, QPointer<QObject>(e.context)});
    }
    for (const auto& [id, ctx] : targets) {
        if (ctx.isNull())
            continue;
        // An earlier handler may have removed this entry; then no handler is found and the id is
        // skipped. The copy keeps the function alive while it runs, even if it unsubscribes
        // itself. A subscription added during delivery gets only later messages.
        Handler handler;
        for (const Entry& e : std::as_const(m_entries)) {
            if (e.id == id) {
                handler = e.handler;
                break;
            }
        }
        if (handler)
            handler(userInfo);
    }
}

int MessageBus::subscribe(const QString& name, QObject* context, Handler handler)
{
    const int id = m_nextId++;
    m_entries.append({id, name, context, std::move(handler)});
    // Removes the entry together with its context, so the plain pointer in it never outlives the
    // object. After an explicit unsubscribe() this finds no such id and changes nothing.
    connect(context, &QObject::destroyed, this, [this, id] { unsubscribe(id); });
    return id;
}

void MessageBus::unsubscribe(int id)
{
    m_entries.removeIf([id](const Entry& e) { return e.id == id; });
}

namespace Payload {

// A bool is not in the list, so true is not read as 1.
static bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

std::optional<qint64> readInt(const QVariantMap& info, const QString& key)
{
    const auto it = info.constFind(key);
    if (it == info.cend() || !isNumber(*it))
        return std::nullopt;
    if (it->typeId() == QMetaType::Double || it->typeId() == QMetaType::Float) {
        const double d = it->toDouble();
        // 3.0 gives 3, while 3.5, NaN and infinity give none. The limit lies below 2^63, about
        // 9.22e18, so the cast cannot overflow.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e18)
            return std::nullopt;
        return static_cast<qint64>(d);
    }
    // A value above 2^63 - 1 would turn negative in the signed result.
    if (it->typeId() == QMetaType::ULongLong &&
        it->toULongLong() > static_cast<quint64>(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return it->toLongLong();
}

std::optional<double> readDouble(const QVariantMap& info, const QString& key)
{
    // Integer types are taken too: an int 3 gives 3.0.
    const auto it = info.constFind(key);
    if (it == info.cend() || !isNumber(*it))
        return std::nullopt;
    return it->toDouble();
}

std::optional<bool> readBool(const QVariantMap& info, const QString& key)
{
    const auto it = info.constFind(key);
    if (it == info.cend() || it->typeId() != QMetaType::Bool)
        return std::nullopt;
    return it->toBool();
}

std::optional<QString> readString(const QVariantMap& info, const QString& key)
{
    const auto it = info.constFind(key);
    if (it == info.cend() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

} // namespace Payload
