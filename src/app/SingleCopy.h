#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

// One running copy per user session. The first copy owns a session bus name of the program's
// own or, without a session bus, a lock in the runtime folder with a local socket beside it.
// A later start asks that copy to show its main window and ends.
class SingleCopy : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.zembrane.Zembrane")
public:
    static inline const QString busName = QStringLiteral("org.zembrane.Zembrane");

    explicit SingleCopy(QObject* parent = nullptr);
    ~SingleCopy() override;

    // True: this is the session's copy, and later starts arrive as showRequested(). False:
    // another copy runs and was asked to show its main window; this one ends. When neither the
    // bus nor the lock can be had at all, this copy runs (and says so in the log).
    bool claim();

    // The lock and socket used without a session bus: in $XDG_RUNTIME_DIR, or in the
    // per-user runtime folder that Qt makes when the variable is not set.
    static QString runtimeFolder();

public slots:
    // What a later start calls on the bus.
    Q_SCRIPTABLE void ShowWindow();

signals:
    void showRequested();

private:
    enum class Outcome { owned, handedOver, unavailable };
    Outcome claimBusName();
    Outcome claimLock();
    void serveLocalSocket(const QString& path);

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
