/*
 * Feeds button texts through the fixture's typed() and checks the strokes that come back and the
 * traces left in the variable slots, dialogs, clipboard, sleeps and log. Two tests leave typing
 * out and call the slot-number parser and the substitution directly. A slot is filled by a command
 * in the text or by writing to variables() beforehand, and it keeps its value from one typed()
 * call to the next within a test.
 */
#include "TypingFixture.h"
#include "typing/Characters.h"

namespace {

class Variables : public TypingFixture
{
};

} // namespace

TEST_F(Variables, SetAndType)
{
    struct Case
    {
        QString text;
        QString typedText;
    };
    // {Var}, {Var0} and {Var00} all name slot 0, hence abc three times. A number has at most two
    // digits, so {Var123} adds nothing to the one x. Blanks straight after the equals sign belong
    // to the value, while those before the closing brace are dropped.
    const Case cases[] = {
        {"{Var1=Hello}{Var1}", "Hello"},
        {"{var1=Hello}{VAR1}", "Hello"},
        {"{Var=abc}{Var}{Var0}{Var00}", "abcabcabc"},
        {"{Var12=x}{Var12}{Var123}", "x"},
        {"{Var07=seven}{Var7}", "seven"},
        {"{Var1 = abc}{Var1}", " abc"},
        {"{Var1=abc   }{Var1}.", "abc."},
        {"{Var1=Hi}{Var2={Var1}!}{Var2}", "Hi!"},
        {"{Var5}{VarX}", ""},
    };
    for (const Case& c : cases) {
        // Empties every slot, so that no case reads a value an earlier one stored.
        variables().fill(QString());
        EXPECT_EQ(typed(c.text), plain(c.typedText)) << c.text.toStdString();
    }
}

TEST_F(Variables, ValuesRunAsButtonTextsOnlyWhenTyped)
{
    variables()[1] = "{Enter}";
    // The assignment puts in the text of slot 1 without running it: no stroke comes out and slot 2
    // holds the characters {Enter}.
    EXPECT_EQ(typed("{Var2={Var1}}"), QList<Stroke>());
    EXPECT_EQ(variables()[2], "{Enter}");
    // Here the value is typed, so its Enter command runs: one stroke with key code 36 and no
    // flags, even inside Shift.
    EXPECT_EQ(typed("{Shift {Var1}}"), (QList<Stroke>{{36, 0}}));
}

TEST_F(Variables, ParsesTheSlotNumber)
{
    struct Case
    {
        QString text;
        qsizetype result;
        int index;
    };
    // The result is the position of the first character after the number, or -1 if there is none:
    // Var1=x gives 4. Without digits the slot is 0, as in VarX. A digit outside ASCII makes the
    // whole number unreadable, even after a plain 1.
    const Case cases[] = {
        {"Var", -1, 0},  {"Var1", -1, 1},   {"Var12", -1, 12}, {"Var123", 5, 12},
        {"VarX", 3, 0},  {"Var1=x", 4, 1},  {"Var 1", 3, 0},   {"var99 x", 5, 99},
        {"Var٣", -1, 7}, {"Var1٣x", -1, 7}, {"Var٣1", -1, 7},
    };
    for (const Case& c : cases) {
        // No case expects a parsed 7, so a 7 afterwards shows that index was not written.
        int index = 7;
        const QStringList chars = splitCharacters(c.text);
        const qsizetype r = parseVarNumber(chars, index);
        EXPECT_EQ(r, c.result) << c.text.toStdString();
        // An unreadable number leaves the index as it was.
        EXPECT_EQ(index, c.index) << c.text.toStdString();
    }
}

TEST_F(Variables, SubstitutesReferencesLeftToRight)
{
    variables()[0] = "zero";
    variables()[1] = "{Var2}";
    variables()[12] = "twelve";
    // One pass only: the {Var2} that comes out of slot 1 is not replaced in turn. {Var1=x} is
    // replaced like a plain reference, and the last piece stays because its brace is not closed.
    QString text = "{Var1}|{var}|{VAR12}|{Var1=x}|{Var12";
    substituteVariables(text);
    EXPECT_EQ(text, "{Var2}|zero|twelve|{Var2}|{Var12");
}

TEST_F(Variables, InputDialog)
{
    bool mainWindow = true;
    // The check captures mainWindow by reference, so changing the flag below changes its answer.
    setVariableInputWindowCheck([&] { return mainWindow; });
    // One answer for each prompt in order; nullopt stands for a cancelled dialog.
    dialogs.textAnswers = {QString("Bob"), std::nullopt, QString("x")};
    typed("{Var1=?Your name|Anna}{Var2=? Name | Anna }{Var3=?Name}");
    ASSERT_EQ(dialogs.prompts.size(), 3);
    EXPECT_EQ(dialogs.prompts[0].windowTitle, "Variable input");
    EXPECT_EQ(dialogs.prompts[0].message, "Your name");
    EXPECT_EQ(dialogs.prompts[0].defaultText, "Anna");
    EXPECT_EQ(dialogs.prompts[0].placeholder, "Enter value");
    // Only the outer blanks go: the one after the question mark and the one before the closing
    // brace. Those around the bar stay.
    EXPECT_EQ(dialogs.prompts[1].message, "Name ");
    EXPECT_EQ(dialogs.prompts[1].defaultText, " Anna");
    EXPECT_EQ(dialogs.prompts[2].defaultText, "");
    EXPECT_EQ(variables()[1], "Bob");
    EXPECT_EQ(variables()[2], ""); // cancelled
    EXPECT_EQ(variables()[3], "x");

    // Without the main window nothing is asked and the slot becomes empty.
    mainWindow = false;
    typed("{Var1=?Again}");
    EXPECT_EQ(dialogs.prompts.size(), 3);
    EXPECT_EQ(variables()[1], "");
}

TEST_F(Variables, ClipboardCommands)
{
    clipboard.contents = "copied";
    typed("{Var3 GetClip}{Var4 getclipboard}");
    EXPECT_EQ(variables()[3], "copied");
    EXPECT_EQ(variables()[4], "copied");
    // One sleep of 50 for each of the two clipboard reads.
    EXPECT_EQ(sleeper.sleeps, (QList<int>{50, 50}));

    typed("{Var5=abc}{Var5 SetClip}");
    EXPECT_EQ(clipboard.contents, "abc");
    clipboard.refuse = true;
    typed("{Var5 SETCLIP}");
    // The whole log is compared, so reading the clipboard and assigning a value must add no lines.
    EXPECT_EQ(log, (QStringList{"Successfully set clipboard contents (3 characters)",
                                "Failed to set clipboard contents."}));
}

TEST_F(Variables, ValuesNeverReachTheLog)
{
    clipboard.contents = "s3cret";
    typed("{Var1 GetClip}{Var1 SetClip}{Date {Var1}}{Time x{Var1},{Var1}}{Delay {Var1}}"
          "{OpenFile {Var1}}{OpenFolder {Var1}}{OpenWebsite {Var1}}{OpenApp {Var1}}"
          "{Shift {Var1}}");
    // A value that holds commands is typed as a button text: its lines show lengths only.
    variables()[2] = "{Shift s3cret}{Date s3cret}{Delay 20}{OpenFile s3cret}{Group s3cret}";
    typed("{Var2}");
    // The second text has five commands, so the last five lines are theirs.
    EXPECT_EQ(log.mid(log.size() - 5),
              (QStringList{"Shift String: (6 characters)", "Date String: (6 characters)",
                           "Delay value (2 characters)", "fileUrl: (6 characters)",
                           "Group: (6 characters)"}));
    // With an empty log the loop below would pass without checking anything.
    ASSERT_FALSE(log.isEmpty());
    for (const QString& line : log)
        EXPECT_FALSE(line.contains("s3cret")) << line.toStdString();
}
