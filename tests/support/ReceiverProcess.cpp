/*
 * Starts the key receiver as a child process with one pipe to its standard input and one from its
 * standard output, and turns the lines it prints into key and paste records. Waiting drives the
 * reading: waitUntil() calls readSome(), which cuts the bytes into lines, and parseLine() updates
 * the lists and flags that the condition looks at. Nothing is read between waits, so the records
 * are only as fresh as the last one. start() has to come first, as it opens the pipes.
 */
#include "support/ReceiverProcess.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <csignal>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Undoes the receiver's hex coding: "c3a4" gives the one character "ä", and "-", its mark for no
// text, gives an empty string.
QString fromHex(const std::string& hex)
{
    if (hex == "-")
        return {};
    return QString::fromUtf8(QByteArray::fromHex(QByteArray::fromStdString(hex)));
}

} // namespace

ReceiverProcess::~ReceiverProcess()
{
    if (m_in >= 0) {
        const char quit[] = "quit\n";
        [[maybe_unused]] ssize_t n = write(m_in, quit, sizeof quit - 1);
        close(m_in);
    }
    if (m_out >= 0)
        close(m_out);
    // The child gets about three seconds to end by itself, checked every 10 ms. After SIGKILL the
    // blocking waitpid() still has to collect it, or a zombie would stay.
    if (m_pid > 0) {
        QElapsedTimer t;
        t.start();
        while (waitpid(m_pid, nullptr, WNOHANG) == 0) {
            if (t.elapsed() > 3000) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
                break;
            }
            usleep(10000);
        }
    }
}

bool ReceiverProcess::start(const QString& title, bool takeFocus)
{
    // A receiver that has gone must not take the test with it when we write to it.
    std::signal(SIGPIPE, SIG_IGN);
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0)
        return false;
    // Converted before the fork, so the child only has to make plain system calls before exec.
    const QByteArray titleBytes = title.toUtf8();
    m_pid = fork();
    if (m_pid < 0)
        return false;
    if (m_pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(in[0], STDIN_FILENO);
        close(out[0]);
        close(out[1]);
        close(in[0]);
        close(in[1]);
        if (takeFocus)
            execl(ZEM_KEY_RECEIVER_PATH, ZEM_KEY_RECEIVER_PATH, "--title", titleBytes.constData(),
                  static_cast<char*>(nullptr));
        else
            execl(ZEM_KEY_RECEIVER_PATH, ZEM_KEY_RECEIVER_PATH, "--title", titleBytes.constData(),
                  "--no-focus", static_cast<char*>(nullptr));
        // _exit() skips the exit handlers inherited from the test program, one of which may stop
        // the X server the tests run on.
        _exit(127);
    }
    // The parent must drop its copy of the write end, or read() would never report end of file
    // once the child is gone.
    close(out[1]);
    close(in[0]);
    m_out = out[0];
    m_in = in[1];
    return waitUntil([this] { return m_window != 0; });
}

bool ReceiverProcess::focus()
{
    // Reset before the command goes out, so that an earlier answer can't satisfy this wait.
    m_focused = false;
    const char command[] = "focus\n";
    if (write(m_in, command, sizeof command - 1) != sizeof command - 1)
        return false;
    return waitUntil([this] { return m_focused; });
}

bool ReceiverProcess::waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        // With a pump the poll is cut to 5 ms so that the pump runs often; without one, 100 ms is
        // enough.
        if (pump)
            pump();
        // The output has ended, so waiting longer is pointless, but the last lines read may have
        // met the condition.
        if (!readSome(pump ? 5 : 100))
            return done();
    }
    return true;
}

bool ReceiverProcess::waitForPresses(int count, int timeoutMs)
{
    return waitUntil([&] { return presses().size() >= count; }, timeoutMs);
}

// Returns false only when the output is closed or ends; a poll that brings nothing still returns
// true, so the caller keeps waiting.
bool ReceiverProcess::readSome(int timeoutMs)
{
    if (m_out < 0)
        return false;
    pollfd p{m_out, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0)
        return true;
    char buffer[4096];
    const ssize_t n = read(m_out, buffer, sizeof buffer);
    if (n <= 0) {
        close(m_out);
        m_out = -1;
        return false;
    }
    m_buffer.append(buffer, static_cast<size_t>(n));
    size_t nl;
    // One read can bring several lines or part of one. An unfinished line stays in m_buffer until
    // its newline arrives.
    while ((nl = m_buffer.find('\n')) != std::string::npos) {
        parseLine(m_buffer.substr(0, nl));
        m_buffer.erase(0, nl + 1);
    }
    return true;
}

void ReceiverProcess::parseLine(const std::string& line)
{
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "ready") {
        std::string id;
        in >> id;
        m_window = std::stoul(id, nullptr, 16);
    } else if (kind == "focused") {
        m_focused = true;
    } else if (kind == "press" || kind == "release") {
        int keycode = 0;
        std::string state, keysym, text;
        in >> keycode >> state >> keysym >> text;
        keys.append({kind == "press", keycode,
                     static_cast<unsigned>(std::stoul(state, nullptr, 16)),
                     keysym == "-" ? QString() : QString::fromStdString(keysym), fromHex(text)});
    } else if (kind == "paste") {
        std::string text;
        in >> text;
        pastes.append(fromHex(text));
    }
}

QList<ReceiverProcess::Key> ReceiverProcess::presses() const
{
    QList<Key> out;
    for (const Key& k : keys) {
        if (k.press)
            out.append(k);
    }
    return out;
}

QString ReceiverProcess::typedText() const
{
    QString out;
    for (const Key& k : keys) {
        // The mask is 0x4c: a press with Shift (0x1) passes, while Control+Shift (0x5) leaves 0x4
        // and is dropped.
        if (k.press && !(k.state & (0x4 | 0x8 | 0x40)))
            out += k.text;
    }
    return out;
}

void ReceiverProcess::clear()
{
    keys.clear();
    pastes.clear();
}
