#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <string>
#include <sys/types.h>

// Runs the key receiver (tests/support/receiver) on the current display and reads what it
// records. Every wait has a generous bound and returns false when it runs out.
class ReceiverProcess
{
public:
    struct Key
    {
        bool press;
        int keycode;
        unsigned state; // X modifier state: 0x1 Shift, 0x4 Control, 0x8 Mod1, 0x40 Mod4...
        QString keysym;
        QString text; // the keysym's character, empty when none
    };

    ReceiverProcess() = default;
    ~ReceiverProcess();
    ReceiverProcess(const ReceiverProcess&) = delete;
    ReceiverProcess& operator=(const ReceiverProcess&) = delete;

    // Starts the receiver and waits until its window is mapped and has the focus.
    bool start(const QString& title = QStringLiteral("Key Receiver"), bool takeFocus = true);
    unsigned long window() const { return m_window; }
    bool focus();

    // Reads what arrives until `done` holds. `pump` runs between reads (e.g. to let the Qt event
    // loop serve the clipboard).
    bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000);
    bool waitForPresses(int count, int timeoutMs = 10000);
    std::function<void()> pump;

    QList<Key> keys;    // every key event so far
    QStringList pastes; // every paste so far
    QList<Key> presses() const;
    // The texts of the presses that carry neither Control nor Mod1 nor Mod4, joined.
    QString typedText() const;
    void clear();

private:
    bool readSome(int timeoutMs);
    void parseLine(const std::string& line);

    pid_t m_pid = 0;
    int m_out = -1;
    int m_in = -1;
    std::string m_buffer;
    unsigned long m_window = 0;
    bool m_focused = false;
};
