#include "platform/qt/QtDialogs.h"

#include "../shell/TestApp.h"
#include "platform/Alerts.h"
#include "platform/InputBlock.h"
#include "platform/Services.h"
#include "platform/qt/AlertBox.h"
#include "platform/qt/AlertText.h"
#include "shell/DialogKeyboardFocus.h"
#include "support/FakeKeyWatch.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Runs `answer` on the modal dialog as soon as it is shown.
void whenShown(std::function<void(QDialog*)> answer)
{
    // Must be set up before the blocking dialog call, whose event loop then drives this timer. It
    // checks every 10 ms until a visible modal dialog is there.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the answer runs, because simulated input can process events and a second
        // tick would answer twice. deleteLater() is used since deleting the timer here would
        // destroy the lambda that is still running.
        poll->stop();
        poll->deleteLater();
        answer(dialog);
    });
    poll->start();
}

// The label must match exactly, ampersands included; null means that no button has it.
QAbstractButton* buttonNamed(QDialog* dialog, const QString& text)
{
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace

TEST(QtDialogs, AlertIsAWarningWithOneOkButtonAndPlainText)
{
    testApp();
    DialogKeyboardFocus dialogFocus;
    QtDialogs dialogs{dialogFocus};
    services().dialogs = &dialogs;
    LogCapture log;
    QStringList buttons;
    whenShown([&](QDialog* d) {
        auto* box = qobject_cast<AlertBox*>(d);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->icon(), AlertBox::Icon::Warning);
        EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
        // Both lines are shown as written, markup and all, by the alert's own text widgets.
        QStringList shown;
        for (AlertText* text : box->findChildren<AlertText*>())
            shown << text->text();
        EXPECT_EQ(shown, (QStringList{box->message(), box->information()}));
        EXPECT_EQ(box->message(), QStringLiteral("<b>Group</b> & co"));
        EXPECT_EQ(box->information(), QStringLiteral("<b>/tmp/a</b> <i>b</i>"));
        // The program's name for the window manager; no widget title that a look-up of the
        // main window by title could take for it.
        ASSERT_NE(box->windowHandle(), nullptr);
        EXPECT_EQ(box->windowHandle()->title(), QStringLiteral("Zembrane"));
        EXPECT_TRUE(box->windowTitle().isEmpty());
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        box->buttons().constFirst()->click();
    });
    showAlert(QStringLiteral("<b>Group</b> & co"), QStringLiteral("<b>/tmp/a</b> <i>b</i>"));
    EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("OK button clicked.")});
    services() = Services();
}

TEST(QtDialogs, AnswersComeBackFromEachKindOfDialog)
{
    testApp();
    DialogKeyboardFocus dialogFocus;
    QtDialogs dialogs{dialogFocus};

    whenShown([](QDialog* d) { buttonNamed(d, QStringLiteral("Later"))->click(); });
    // The result is the index of the clicked button in the list, so "Later" gives 1. The last
    // argument is the index of the cancel button.
    EXPECT_EQ(dialogs.choose(QStringLiteral("Update"), QString(), {"Download", "Later"}, 1), 1);
    whenShown([](QDialog* d) { d->reject(); });
    // With -1 no button is named as cancel, so rejecting the dialog returns -1 and not the index
    // of its one button.
    EXPECT_EQ(dialogs.choose(QStringLiteral("Update"), QString(), {"Download"}, -1), -1);

    Dialogs::TextPrompt prompt;
    prompt.windowTitle = QStringLiteral("Group name");
    prompt.message = QStringLiteral("Rename the 'R&D' group");
    prompt.defaultText = QStringLiteral("R&D");
    QString shownMessage;
    whenShown([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Group name"));
        shownMessage = d->findChildren<QLabel*>().value(0)->text();
        auto* field = d->findChild<QLineEdit*>();
        EXPECT_EQ(field->text(), QStringLiteral("R&D"));
        field->setText(QStringLiteral("Research"));
        buttonNamed(d, QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(dialogs.askText(prompt), std::optional<QString>(QStringLiteral("Research")));
    EXPECT_EQ(shownMessage, QStringLiteral("Rename the 'R&D' group"));
    whenShown([](QDialog* d) { buttonNamed(d, QStringLiteral("Cancel"))->click(); });
    // Cancel gives no value at all, which keeps it apart from an empty text that was accepted.
    EXPECT_EQ(dialogs.askText(prompt), std::nullopt);

    whenShown([](QDialog* d) { buttonNamed(d, QStringLiteral("Delete"))->click(); });
    EXPECT_TRUE(
        dialogs.confirm(QStringLiteral("Delete the 'Mail' group?"), QStringLiteral("Delete")));
    whenShown([](QDialog* d) { buttonNamed(d, QStringLiteral("Cancel"))->click(); });
    EXPECT_FALSE(
        dialogs.confirm(QStringLiteral("Delete the 'Mail' group?"), QStringLiteral("Delete")));
}

TEST(QtDialogs, ALongTextIsNeverCut)
{
    testApp();
    DialogKeyboardFocus dialogFocus;
    QtDialogs dialogs{dialogFocus};
    Dialogs::TextPrompt prompt;
    prompt.message = QStringLiteral("Rename the group");
    // A QLineEdit holds 32767 characters by default, so 40000 come back whole only if the dialog
    // raises that limit.
    prompt.defaultText = QString(40000, u'g');
    whenShown([](QDialog* d) { buttonNamed(d, QStringLiteral("OK"))->click(); });
    EXPECT_EQ(dialogs.askText(prompt), std::optional<QString>(prompt.defaultText));
    // A long text pasted over it, then a key typed behind it.
    const QString pasted(50000, u'p');
    // The pasted text is longer than the default text too, so a limit fitted to the default's
    // 40000 characters would still cut it. The key adds one more, for 50001 in all.
    whenShown([&](QDialog* d) {
        auto* field = d->findChild<QLineEdit*>();
        field->selectAll();
        field->insert(pasted);
        QTest::keyClick(field, Qt::Key_X);
        buttonNamed(d, QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(dialogs.askText(prompt), std::optional<QString>(pasted + u'x'));
}

TEST(QtDialogs, EscapeAndTheWindowsCloseChooseTheCancelButton)
{
    testApp();
    DialogKeyboardFocus dialogFocus;
    QtDialogs dialogs{dialogFocus};
    // The restore confirmation and the two update alerts, and a cancel button of another
    // label beside one labelled "Cancel": the caller names it, the label does not.
    const std::pair<QStringList, int> lists[] = {
        {{"Restore", "Cancel"}, 1},
        {{"Download & Install", "More information", "Cancel"}, 2},
        {{"More information", "Cancel"}, 1},
        {{"Cancel", "Later"}, 1},
    };
    // Both ways avoid the buttons, so the index returned has to come from the cancel argument. In
    // the last list that is 1, "Later", although "Cancel" stands at 0.
    const std::pair<const char*, std::function<void(QDialog*)>> ways[] = {
        {"Escape", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"close", [](QDialog* d) { d->close(); }},
    };
    for (const auto& [buttons, cancel] : lists) {
        for (const auto& [way, closeIt] : ways) {
            SCOPED_TRACE(buttons.join(", ").toStdString() + " by " + way);
            bool stillOpen = false;
            // The names of a structured binding cannot be captured implicitly by a lambda in
            // C++17, so closeIt gets a capture of its own.
            whenShown([&, closeIt = closeIt](QDialog* d) {
                closeIt(d);
                stillOpen = d->isVisible();
                if (stillOpen)
                    d->done(0); // ends the test's wait; the answer is -1
            });
            EXPECT_EQ(dialogs.choose(QStringLiteral("Restore buttons from a.zembrane file?"),
                                     QString(), buttons, cancel),
                      cancel);
            EXPECT_FALSE(stillOpen);
        }
    }
}

TEST(QtDialogs, RequiredTextKeepsOkDisabledWhileBlank)
{
    testApp();
    DialogKeyboardFocus dialogFocus;
    QtDialogs dialogs{dialogFocus};
    Dialogs::TextPrompt prompt;
    prompt.message = QStringLiteral("Create a new group");
    prompt.defaultText = QStringLiteral("New");
    prompt.placeholder = QStringLiteral("Group name");
    prompt.requireText = true;

    whenShown([](QDialog* d) {
        auto* field = d->findChild<QLineEdit*>();
        QAbstractButton* ok = buttonNamed(d, QStringLiteral("OK"));
        EXPECT_EQ(field->placeholderText(), QStringLiteral("Group name"));
        EXPECT_TRUE(ok->isEnabled());
        // Text made of nothing but white space counts as blank, not just an empty field.
        field->setText(QStringLiteral(" \n\t "));
        EXPECT_FALSE(ok->isEnabled());
        QTest::keyClick(field, Qt::Key_Return); // the disabled default button does nothing
        EXPECT_TRUE(d->isVisible());
        field->setText(QStringLiteral(" Mail "));
        EXPECT_TRUE(ok->isEnabled());
        field->clear();
        // Escape still works while OK is disabled, so a required text does not trap the user in
        // the dialog.
        QTest::keyClick(field, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.askText(prompt), std::nullopt);

    whenShown([](QDialog* d) {
        auto* field = d->findChild<QLineEdit*>();
        field->setText(QStringLiteral("  Mail  "));
        QTest::keyClick(field, Qt::Key_Return);
    });
    // The spaces around the name come back untouched: blankness decides whether OK is enabled, but
    // the text is not trimmed.
    EXPECT_EQ(dialogs.askText(prompt), std::optional<QString>(QStringLiteral("  Mail  ")));
}

TEST(QtDialogs, EveryDialogBlocksTheUsersKeysWhileItIsOpen)
{
    testApp();
    DialogKeyboardFocus dialogFocus;
    QtDialogs dialogs{dialogFocus};
    // Stands in for the real key watch and records, for each catch-up, whether input was blocked
    // at that moment.
    FakeKeyWatch watch;
    watch.start({});
    services().keyWatch = &watch;
    const std::pair<const char*, std::function<void()>> kinds[] = {
        {"alert", [&] { dialogs.alert("Message", "Information"); }},
        {"choose", [&] { dialogs.choose("Update", QString(), {"Later"}, 0); }},
        {"askText", [&] { dialogs.askText({}); }},
        {"confirm", [&] { dialogs.confirm("Delete?", "Delete"); }},
        {"savePath", [&] { dialogs.savePath("Export", "Mail", QDir::tempPath()); }},
        {"openPath", [&] { dialogs.openPath("Import", QDir::tempPath()); }},
    };
    for (const auto& [kind, show] : kinds) {
        SCOPED_TRACE(kind);
        // The watch is shared by the six kinds, so its record is emptied to keep each check to its
        // own dialog.
        watch.catchUpsBlocked.clear();
        bool blockedWhileShown = false;
        whenShown([&](QDialog* d) {
            // Has to be read from inside the dialog, because the block is gone again when show()
            // returns.
            blockedWhileShown = InputBlock::active();
            d->reject();
        });
        show();
        EXPECT_TRUE(blockedWhileShown);
        EXPECT_FALSE(InputBlock::active());
        // What the user typed into the dialog was read while it still counted for nothing.
        EXPECT_EQ(watch.catchUpsBlocked, QList<bool>{true});
    }
    // The watch is a local object, so the services must let go of it before the test ends.
    services() = Services();
}
