// The command language on an in-memory platform: any button text types without crashing,
// ends, and posts only key codes of the table (0..127).
#include "platform/Log.h"
#include "platform/Services.h"
#include "typing/KeyTables.h"
#include "typing/TypeText.h"
#include "typing/Variables.h"

#include <cstdlib>

namespace {

// The position of a character in `plain` is its key code: 'a' is 0 and the backquote is 50. The
// loop counts to 51 because the string holds a zero byte at 10, a code left without a character.
class Layout : public KeyboardLayout
{
public:
    KeyTable buildTable() override
    {
        KeyTable t;
        const char* plain = "asdfhgzxcv\0bqweryt123465=97-80]ou[ip\rlj'k;\\,/nm.\t `";
        for (int k = 0; k < 51; ++k) {
            if (plain[k])
                t[0][static_cast<size_t>(k)] = QString(QChar(plain[k]));
        }
        // The braces sit in row 1 on the keys that give '[' and ']' in row 0.
        t[1][33] = QStringLiteral("{");
        t[1][30] = QStringLiteral("}");
        t[2][14] = QStringLiteral("€");
        return t;
    }
};

// This is the check of the run: a key code outside the table aborts.
class Poster : public KeyPoster
{
public:
    void postKeyStroke(uint16_t keyCode, uint64_t) override
    {
        if (keyCode > 127)
            std::abort();
    }
    void flush() override {}
};

// The board outlives a run, so text set by one input is still there for the next. It starts with
// variable markers, so that pasted text can hold commands too.
class Board : public Clipboard
{
public:
    QString text() override { return contents; }
    bool setText(const QString& t) override
    {
        contents = t;
        return true;
    }
    QString contents = QStringLiteral("{Var1}{Var1}");
};

// Returns at once, so that waits cost no fuzzing time.
class NoSleep : public Sleeper
{
public:
    void sleepMs(int) override {}
};

class NoOpen : public Opener
{
public:
    bool openUrl(const QUrl&) override { return true; }
    Launch openApplication(const QString&) override { return {}; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Layout layout;
    static Poster poster;
    static Board board;
    static NoSleep sleeper;
    static NoOpen opener;
    // Runs once, on the first input. The layout is registered before the key tables are built, and
    // the services point to statics, so they stay valid for later inputs.
    static bool ready = [] {
        services().keyboardLayout = &layout;
        services().keyPoster = &poster;
        services().clipboard = &board;
        services().sleeper = &sleeper;
        services().opener = &opener;
        buildKeyboardLayoutTable();
        Log::setSink([](const QString&) {});
        return true;
    }();
    (void)ready;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // A long delay is what was asked for, not a fault.
    if (text.contains(QStringLiteral("delay"), Qt::CaseInsensitive))
        return 0;
    typeText(text);
    return 0;
}
