#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// The program's named messages. Windows never call one another; they post these instead.
namespace Messages {
inline const QString key = QStringLiteral("KeyMessage");
inline const QString flags = QStringLiteral("FlagsMessage");
inline const QString rollup = QStringLiteral("RollupMessage");
inline const QString unroll = QStringLiteral("UnrollMessage");
inline const QString close = QStringLiteral("CloseMessage");
inline const QString button = QStringLiteral("ButtonMessage");
inline const QString search = QStringLiteral("SearchMessage");
inline const QString settings = QStringLiteral("SettingsMessage");
} // namespace Messages

// One in-process bus with synchronous delivery, in the order of subscription.
class MessageBus : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const QVariantMap&)>;

    static MessageBus& instance();

    void post(const QString& name, const QVariantMap& userInfo = {});
    // The subscription ends when `context` is destroyed, or with unsubscribe().
    int subscribe(const QString& name, QObject* context, Handler handler);
    void unsubscribe(int id);

private:
    struct Entry
    {
        int id;
        QString name;
        QObject* context;
        Handler handler;
    };
    QList<Entry> m_entries;
    int m_nextId = 1;
};

// Readers of payload values. A number counts as an integer only when it is whole, a text never
// counts as a number, and a value that cannot be read so counts as absent.
namespace Payload {
std::optional<qint64> readInt(const QVariantMap& info, const QString& key);
std::optional<double> readDouble(const QVariantMap& info, const QString& key);
std::optional<bool> readBool(const QVariantMap& info, const QString& key);
std::optional<QString> readString(const QVariantMap& info, const QString& key);
} // namespace Payload
