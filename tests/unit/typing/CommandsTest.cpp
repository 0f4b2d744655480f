/*
 * Types texts with brace commands through the fixture and checks what each command leaves behind:
 * strokes, sleeps, opened addresses, started applications, bus messages and log lines. Several
 * tests compare the log because it must show an argument as it was written, with {Var1} and not
 * the variable's value. The fixture's log and sleeps grow over a whole test, so tests clear them
 * between steps where they compare them again.
 */
#include "TypingFixture.h"
#include "platform/MessageBus.h"
#include "platform/Quitting.h"

#include <QObject>
#include <cstdlib>
#include <ctime>

namespace {

// Dates in a fixed zone and locale, set before ICU reads them.
class DateEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        setenv("LC_ALL", "en_US.UTF-8", 1);
        // Makes the C library read the TZ set above.
        tzset();
    }
};
// Registering from a static initializer gets the environment in before the tests run. GoogleTest
// owns the object and deletes it.
const auto* dateEnvironment = testing::AddGlobalTestEnvironment(new DateEnvironment);

class Commands : public TypingFixture
{
};

} // namespace

TEST_F(Commands, DateAndTimeWithFormatsAndOffsets)
{
    // The clock stands at 15 March 2024, 15:05. Offsets count days for Date and minutes for Time:
    // 15 days back is 29 February, as 2024 is a leap year, and 30 minutes back is 14:35. An offset
    // with a blank before it is no integer and counts as none, and a third piece is ignored.
    const std::pair<QString, QString> cases[] = {
        {"{Date}", "Friday, March 15, 2024"},
        {"{Time}", "3:05 PM"}, // ICU puts U+202F before PM; it is typed as a blank
        {"{DATE dd.MM.yyyy}", "15.03.2024"},
        {"{Date dd.MM.yyyy,1}", "16.03.2024"},
        {"{Date dd.MM.yyyy,+1}", "16.03.2024"},
        {"{Date dd.MM.yyyy,-15}", "29.02.2024"},
        {"{Time HH:mm,-30}", "14:35"},
        {"{Date dd.MM.yyyy, 1}", "15.03.2024"},
        {"{Date dd.MM.yyyy,1,5}", "16.03.2024"},
        {"{Date }", ""},
        {"{Datex}", ""},
        // A comma with fewer than two pieces: a missing format is the default style, a missing
        // offset is none.
        {"{Date ,1}", "Saturday, March 16, 2024"},
        {"{Date dd.MM,}", "15.03"},
        {"{Date ,}", "Friday, March 15, 2024"},
        {"{Time ,,}", "3:05 PM"},
        // An offset the calendar cannot add, or beyond 64 bits, gives now.
        {"{Date dd.MM.yyyy,99999999999}", "15.03.2024"},
        {"{Date dd.MM.yyyy,99999999999999999999}", "15.03.2024"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(typed(text), plain(expected)) << text.toStdString();
}

TEST_F(Commands, DateIgnoresOuterFlagsAndTakesVariables)
{
    // Were the outer Shift passed on, the digits would carry the shift flag and differ from
    // plain("15").
    EXPECT_EQ(typed("{Shift {Date dd}}"), plain("15"));
    log.clear();
    EXPECT_EQ(typed("{Var1=MM/dd}{Date {Var1}}"), plain("03/15"));
    EXPECT_EQ(log, (QStringList{"Date String: '{Var1}'"}));
    log.clear();
    typed("{Date }{Date}");
    // Only the form with a blank after the name writes a line; the bare {Date} writes none.
    EXPECT_EQ(log, (QStringList{"Date String: ''"}));
}

TEST_F(Commands, DelaySleepsInStepsOfTenMilliseconds)
{
    // The count is the whole number of tens: 15 gives one sleep, 9 gives none. After the double
    // blank the argument is " 100", which is no integer, so nothing is slept.
    const std::pair<QString, int> cases[] = {
        {"{Delay 100}", 10}, {"{Delay 15}", 1},  {"{delay 9}", 0},
        {"{Delay 0}", 0},    {"{Delay -50}", 0}, {"{Delay abc}", 0},
        {"{Delay  100}", 0}, {"{Delay 1e3}", 0}, {"{Delay +20}", 2},
    };
    for (const auto& [text, steps] : cases) {
        sleeper.sleeps.clear();
        typed(text);
        EXPECT_EQ(sleeper.sleeps.size(), steps) << text.toStdString();
        EXPECT_EQ(sleeper.sleeps.count(10), steps) << text.toStdString();
    }
    log.clear();
    sleeper.sleeps.clear();
    typed("{Var1=250}{Delay {Var1}}{Delay abc}{Delay 30}");
    // 25 sleeps for the 250 from the variable, none for abc and 3 for the 30. The refused argument
    // writes no log line either.
    EXPECT_EQ(sleeper.sleeps.size(), 28);
    EXPECT_EQ(log, (QStringList{"Delay value {var1}", "Delay value 30"}));
}

TEST_F(Commands, DelayFlushesWhatWasTypedBeforeSleeping)
{
    int strokesAtSleep = -1, flushesAtSleep = -1;
    // Looks at the poster from inside the sleep: a and b must already be posted and flushed, or
    // they would appear only after the pause. The -1 would remain if the hook never ran.
    sleeper.onSleep = [&](int) {
        strokesAtSleep = static_cast<int>(poster.strokes.size());
        flushesAtSleep = poster.flushes;
    };
    typed("ab{Delay 10}c");
    EXPECT_EQ(strokesAtSleep, 2);
    EXPECT_EQ(flushesAtSleep, 1);
}

// A quit that comes in the middle of a typing, during a delay or while the variable dialog
// waits, types nothing more: the rest was meant for a window that may no longer have the focus.
TEST_F(Commands, QuitStopsTheTypingWhereItIs)
{
    // Asks to quit and then answers the prompt as usual, so that the typing gets a valid answer
    // after the quit has begun.
    struct QuitWhileAsked : ScriptedDialogs
    {
        std::optional<QString> askText(const TextPrompt& prompt) override
        {
            Quitting::request(Quitting::Cause::signal);
            return ScriptedDialogs::askText(prompt);
        }
    } askingDialogs;
    services().dialogs = &askingDialogs;
    setVariableInputWindowCheck([] { return true; });
    // {Delay 5000} would sleep 500 times; the quit comes during the third sleep and must end the
    // delay there.
    sleeper.onSleep = [&](int) {
        if (sleeper.sleeps.size() == 3)
            Quitting::request(Quitting::Cause::user);
    };
    const std::pair<QString, int> cases[] = {
        {"x{Delay 5000}y{Delay 5000}z{Enter}", 3},
        {"x{Var1=?Name|Anna}y{Delay 100}{Var1}z", 0},
    };
    for (const auto& [text, sleeps] : cases) {
        // The quit request is program-wide and outlasts a typing. Without a reset the next case
        // would type nothing, and without the last one below neither would later tests.
        Quitting::reset();
        sleeper.sleeps.clear();
        EXPECT_EQ(typed(text), plain("x")) << text.toStdString();
        EXPECT_EQ(sleeper.sleeps.size(), sleeps) << text.toStdString();
    }
    Quitting::reset();
}

TEST_F(Commands, OpensWebsitesFilesFoldersAndApplications)
{
    typed("{OpenWebsite  example.com }{OpenWebsite HTTPS://Example.com/x}"
          "{OpenFile file:///tmp/a%20b.txt}{OpenFolder /tmp}{OpenFile }{OpenFile bad url}x");
    EXPECT_EQ(opener.urls, (QList<QUrl>{QUrl("http://example.com"), QUrl("HTTPS://Example.com/x"),
                                        QUrl("file:///tmp/a%20b.txt"), QUrl("file:///tmp")}));
    EXPECT_EQ(log, (QStringList{"websiteUrl: 'example.com'", "websiteUrl: 'HTTPS://Example.com/x'",
                                "fileUrl: 'file:///tmp/a%20b.txt'", "folderUrl: '/tmp'",
                                "fileUrl: ''", "fileUrl: 'bad url'"}));
    EXPECT_EQ(poster.strokes, plain("x"));

    log.clear();
    typed("{OpenApp file:///usr/share/applications/editor.desktop}");
    // A launch that reports no application name is logged as "an application". The {OpenApp }
    // further down has no argument and neither launches nor logs anything.
    opener.launchResult = {true, {}, {}};
    typed("{OpenApp /usr/bin/tool}");
    opener.launchResult = {false, {}, "not found"};
    typed("{OpenApp nothing.desktop}{OpenApp }");
    EXPECT_EQ(opener.applications, (QStringList{"/usr/share/applications/editor.desktop",
                                                "/usr/bin/tool", "nothing.desktop"}));
    EXPECT_EQ(log, (QStringList{"Document opened successfully in Editor.",
                                "Document opened successfully in an application.",
                                "Error opening document: not found"}));
}

TEST_F(Commands, OpenArgumentsTakeVariablesWithoutLoggingThem)
{
    typed("{Var2=private.example}{OpenWebsite {Var2}/page}");
    EXPECT_EQ(opener.urls, (QList<QUrl>{QUrl("http://private.example/page")}));
    EXPECT_EQ(log, (QStringList{"websiteUrl: '{Var2}/page'"}));

    // An executable's name is its file name, so one named by a variable is not shown; the name
    // of a desktop entry is its own, and a name written in the text is no secret.
    log.clear();
    opener.launchResult = {true, "private-tool", {}, true};
    typed("{Var3=/opt/private-tool}{OpenApp {Var3}}{OpenApp /opt/private-tool}");
    // With the last field false the name did not come from the file, so it is logged even though
    // {Var3} gave the path.
    opener.launchResult = {true, "Editor", {}, false};
    typed("{OpenApp {Var3}}");
    EXPECT_EQ(opener.applications,
              (QStringList{"/opt/private-tool", "/opt/private-tool", "/opt/private-tool"}));
    EXPECT_EQ(log, (QStringList{"Document opened successfully in an application.",
                                "Document opened successfully in private-tool.",
                                "Document opened successfully in Editor."}));
}

TEST_F(Commands, GroupPostsTheButtonMessage)
{
    QObject context;
    QList<QVariantMap> got;
    MessageBus::instance().subscribe(Messages::button, &context,
                                     [&](const QVariantMap& m) { got.append(m); });
    variables()[1] = "Other";
    typed("{Group   Mail  }{GROUP {Var1}}a");
    // Stops the test here if a message is missing, since the lines below index the list.
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0], (QVariantMap{{"showGroup", "Mail"}, {"showButton", -1}}));
    // The group's name is sent as written, without putting in the value "Other".
    EXPECT_EQ(Payload::readString(got[1], "showGroup"), QString("{Var1}"));
    EXPECT_EQ(log, (QStringList{"Group: 'Mail'", "Group: '{Var1}'"}));
    EXPECT_EQ(poster.strokes, plain("a"));
}
