#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

// One running copy per user session. The first copy holds a lock in the runtime folder with a
// local socket beside it and, where there is a session bus, a bus name of the program's own.
// A later start that finds either one held asks that copy to show its main window and ends.
class SingleCopy : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.zembrane.Zembrane")
public:
    static inline const QString busName = QStringLiteral("org.zembrane.Zembrane");

    explicit SingleCopy(QObject* parent = nullptr);
    ~SingleCopy() override;

    // True: this is the session's copy, and later starts arrive as showRequested(), by the
    // socket or by the bus. False: another copy holds the lock or the name and was asked to
    // show its main window; this one ends. When neither the bus nor the lock can be had at all,
    // this copy runs (and says so in the log).
    bool claim();

    // The lock and socket: in $XDG_RUNTIME_DIR, or in the per-user runtime folder that Qt
    // makes when the variable is not set.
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
