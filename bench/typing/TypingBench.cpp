// Typing throughput: the same 10,000-character text (letters, digits, punctuation, blanks and
// line breaks) typed into the key receiver by typeText() and by `xdotool type --delay 0`, one
// after the other on the same private Xvfb. For each: characters per second until the last
// character arrived, and how many characters arrived lost or wrong (edit distance).
#include "platform/Services.h"
#include "platform/x11/XKeyPoster.h"
#include "platform/x11/XKeyboardLayout.h"
#include "support/ReceiverProcess.h"
#include "support/XvfbServer.h"
#include "typing/KeyTables.h"
#include "typing/TypeText.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Letters, digits, punctuation (no braces: they open commands), blanks and line breaks.
QString mixedText(int length)
{
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789.,;:!?'\"()[]<>@#$%^&*-_=+/\\|~`");
    QRandomGenerator random(20240315);
    QString text;
    while (text.size() < length) {
        const int r = random.bounded(100);
        if (r < 12)
            text += u' ';
        else if (r < 15)
            text += u'\n';
        else
            text += alphabet[random.bounded(static_cast<int>(alphabet.size()))];
    }
    return text;
}

int editDistance(const QString& a, const QString& b)
{
    std::vector<int> previous(static_cast<size_t>(b.size()) + 1), current(previous.size());
    for (size_t j = 0; j < previous.size(); ++j)
        previous[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const size_t uj = static_cast<size_t>(j);
            current[uj] = std::min({previous[uj] + 1, current[uj - 1] + 1,
                                    previous[uj - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        }
        std::swap(previous, current);
    }
    return previous.back();
}

struct Result
{
    double seconds;
    int received;
    int distance;
    QString wrongCharacters; // expected characters that arrived as others, when none was lost
};

// Runs `type`, then waits until the receiver has the whole text or nothing came for 3 s.
template <typename Type>
Result measure(ReceiverProcess& receiver, const QString& expected, Type type)
{
    receiver.clear();
    receiver.focus();
    receiver.clear();
    QElapsedTimer timer;
    timer.start();
    type();
    qint64 lastArrival = timer.elapsed();
    qsizetype seen = 0;
    while (receiver.typedText().size() < expected.size() && timer.elapsed() - lastArrival < 3000) {
        receiver.waitUntil([&] { return receiver.keys.size() > seen; }, 200);
        if (receiver.keys.size() > seen) {
            seen = receiver.keys.size();
            lastArrival = timer.elapsed();
        }
    }
    // The last key-up follows the last press.
    receiver.waitUntil([] { return false; }, 100);
    // A line break may arrive as Return ("\r") or as Linefeed ("\n", as xdotool types it).
    QString got = receiver.typedText();
    got.replace(u'\n', u'\r');
    QString wrong;
    if (got.size() == expected.size()) {
        for (qsizetype i = 0; i < got.size(); ++i) {
            if (got[i] != expected[i] && !wrong.contains(expected[i]))
                wrong += expected[i];
        }
    }
    return {lastArrival / 1000.0, static_cast<int>(got.size()), editDistance(got, expected), wrong};
}

void print(const char* name, const Result& r, qsizetype length)
{
    std::printf("%-26s %8.0f chars/s  %6.2f s  received %d of %lld  lost or wrong %d\n", name,
                length / std::max(r.seconds, 1e-3), r.seconds, r.received,
                static_cast<long long>(length), r.distance);
    if (!r.wrongCharacters.isEmpty())
        std::printf("%-26s wrong: %s\n", "", qPrintable(r.wrongCharacters));
}

} // namespace

int main()
{
    XvfbServer xvfb;
    if (!xvfb.start("1024x768x24")) {
        std::fprintf(stderr, "could not start Xvfb\n");
        return 1;
    }
    int rc = 0;
    {
        ReceiverProcess receiver;
        if (!receiver.start()) {
            std::fprintf(stderr, "the key receiver did not start\n");
            rc = 1;
        } else {
            const QString text = mixedText(10000);
            // The receiver reports the Return key as a carriage return.
            QString expected = text;
            expected.replace(u'\n', u'\r');

            XKeyboardLayout layout;
            XKeyPoster poster;
            services().keyboardLayout = &layout;
            services().keyPoster = &poster;
            buildKeyboardLayoutTable();
            const Result ours = measure(receiver, expected, [&] { typeText(text); });

            QTemporaryDir dir;
            const QString path = dir.filePath("text.txt");
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(text.toUtf8());
            file.close();
            const Result theirs = measure(receiver, expected, [&] {
                const std::string command =
                    "xdotool type --delay 0 --file '" + path.toStdString() + "' >/dev/null 2>&1";
                if (std::system(command.c_str()) != 0)
                    std::fprintf(stderr, "xdotool failed\n");
            });
            std::printf("typing %lld mixed characters into the key receiver\n",
                        static_cast<long long>(text.size()));
            print("typeText (XTest)", ours, text.size());
            print("xdotool type --delay 0", theirs, text.size());
            services() = Services();
        }
    }
    return rc;
}
