/*
 * Gives the typing tests a fixture that replaces the platform services with in-memory fakes. typed
 * returns the strokes the engine really posts, and plain works out from the key table what simple
 * typing would give, so tests can compare the two. Services, variables, the log sink and the
 * layout table are global, which is why SetUp sets and TearDown resets them.
 */
#pragma once

#include "platform/Log.h"
#include "platform/Services.h"
#include "support/FakeClipboard.h"
#include "support/FakeClock.h"
#include "support/FakeKeyboardLayout.h"
#include "support/FakeOpener.h"
#include "support/FakeSleeper.h"
#include "support/RecordingKeyPoster.h"
#include "support/ScriptedDialogs.h"
#include "typing/KeyTables.h"
#include "typing/TypeText.h"
#include "typing/Variables.h"

#include <gtest/gtest.h>
#include <ostream>

using Stroke = RecordingKeyPoster::Stroke;

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// The typing engine on the in-memory platform: a U.S.-like layout, recorded strokes, a fixed
// clock (Friday 15 March 2024, 15:05 UTC), and captured diagnostic lines.
class TypingFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        Services& s = services();
        s.keyboardLayout = &layout;
        s.keyPoster = &poster;
        s.clipboard = &clipboard;
        s.opener = &opener;
        s.clock = &clock;
        s.sleeper = &sleeper;
        s.dialogs = &dialogs;
        // Reads the layout from the services, so it has to come after they are set.
        buildKeyboardLayoutTable();
        variables().fill(QString());
        setVariableInputWindowCheck(nullptr);
        Log::setSink([this](const QString& line) { log.append(line); });
    }
    void TearDown() override
    {
        // The sink holds a pointer to this fixture and must be gone before the fixture is.
        Log::setSink(nullptr);
        setVariableInputWindowCheck(nullptr);
        services() = Services();
        buildKeyboardLayoutTable();
    }

    // The strokes that typing `text` character by character gives on this layout.
    static QList<Stroke> plain(const QString& text, uint64_t flags = 0)
    {
        QList<Stroke> out;
        // Goes by UTF-16 units: neither half of an emoji has a key, so it drops out like other
        // characters the layout lacks.
        for (QChar c : text) {
            const KeyData d = keyData(QString(c));
            if (d.keyCode() >= 0)
                out.append({static_cast<uint16_t>(d.keyCode()), d.flags() | flags});
        }
        return out;
    }

    QList<Stroke> typed(const QString& text, uint64_t flags = 0)
    {
        // Each call returns only its own strokes; the poster's flush count and the log keep
        // growing until a test clears them.
        poster.strokes.clear();
        typeText(text, flags);
        return poster.strokes;
    }

    FakeKeyboardLayout layout;
    RecordingKeyPoster poster;
    FakeClipboard clipboard;
    FakeOpener opener;
    FakeClock clock;
    FakeSleeper sleeper;
    ScriptedDialogs dialogs;
    QStringList log;
};
