/*
 * Exports and imports groups through the group menu and checks the files, the store and the alerts
 * that report the outcome. Some tests script the dialogs and read back what was asked; others put
 * the real Qt dialogs behind the services. A real dialog blocks the menu call in an event loop of
 * its own, so those tests start a polling timer first, which finds the modal window, takes its
 * measurements and closes it. Only then does the call return and the checks run on the values that
 * the timer stored.
 */
#include "MenusFixture.h"
#include "mainwindow/GroupMenu.h"
#include "model/WatchLists.h"
#include "platform/qt/AlertBox.h"
#include "platform/qt/AlertText.h"
#include "platform/qt/QtDialogs.h"
#include "shell/DialogKeyboardFocus.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QUrl>

TEST_F(MenusFixture, ExportThenImportRoundTripsThroughThePanels)
{
    // The slash cannot stand in a file name, which makes the proposed name differ from the group's
    // own.
    GroupData mail = makeGroup("Mail/Work", 2, 3, 90, 30, 15);
    mail.buttons[1].shortKey = 0x40000 | 7;
    mail.buttons[1].shortText = QStringLiteral("mw");
    mail.winRect = {10, 20, 300, 100};
    setGroups({makeGroup("A", 1), mail}, 1);
    MainView& v = open();
    const QString file = dir.filePath("exported.group");

    // One answer for each export below: the first cancels the panel, the second names the file.
    dialogs.pathAnswers = {std::nullopt, file};
    choose(GroupMenu(v, *info).model(), {"Share", "Export group"});
    EXPECT_TRUE(log.contains(QStringLiteral("Panel cancelled.")));
    EXPECT_FALSE(QFile::exists(file));
    choose(GroupMenu(v, *info).model(), {"Share", "Export group"});
    // Two panels and one alert: the cancelled export asks for a path at index 0 and reports
    // nothing, the second asks at index 1 and reports at index 2.
    ASSERT_GE(dialogs.asked.size(), 3);
    // Only the proposed file name loses the '/'; the group keeps its name.
    EXPECT_EQ(dialogs.asked.at(0).kind, QStringLiteral("savePath"));
    EXPECT_EQ(dialogs.asked.at(0).message, QStringLiteral("Select export location"));
    EXPECT_EQ(dialogs.asked.at(0).information, QStringLiteral("Mail_Work.group"));
    EXPECT_EQ(dialogs.asked.at(2).message, QStringLiteral("Export complete"));
    EXPECT_EQ(dialogs.asked.at(2).information,
              QStringLiteral("Mail/Work group exported to ") +
                  QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded));
    EXPECT_EQ(info->groups().at(1).name, QStringLiteral("Mail/Work"));
    EXPECT_FALSE(dataFileSaved());

    // A copy, because the import below changes the list of groups that a reference would point
    // into.
    const GroupData exported = info->groups().at(1);
    // Shows another group first, so that the switch to the imported one at index 2 can be seen.
    v.selectGroup(0, false);
    dialogs.pathAnswers = {file};
    choose(GroupMenu(v, *info).model(), {"Share", "Import group"});
    EXPECT_EQ(dialogs.asked.last().message, QStringLiteral("Select import file"));
    EXPECT_TRUE(log.contains(QStringLiteral("Selected file: ") + file));
    ASSERT_EQ(info->groups().size(), 3);
    GroupData imported = info->groups().at(2);
    EXPECT_EQ(imported.buttons, exported.buttons);
    // The import keeps the name although the exported group is still there, so two groups now
    // share it.
    EXPECT_EQ(imported.name, exported.name);
    EXPECT_EQ(imported.columns, 3);
    EXPECT_EQ(v.groupNum(), 2);
    EXPECT_EQ(v.numGroup(), 3);
    // Its key combination fires at once: the trigger lists were rebuilt.
    EXPECT_TRUE(std::any_of(watchKeys.begin(), watchKeys.end(), [](const WatchKey& k) {
        return k.group == 2 && k.button == 1 && k.watchKey == (0x40000 | 7);
    }));
    // An import is written to the data file at once, while the export above left that file alone.
    EXPECT_EQ(savedGroups(*info).size(), 3);
}

TEST_F(MenusFixture, TheRealSavePanelWritesTheProposedNameAsItShowsIt)
{
    DialogKeyboardFocus dialogFocus;
    QtDialogs real{dialogFocus};
    services().dialogs = &real;
    // The panel opens in the home folder, so HOME points at a folder of the test's own until the
    // cases are done.
    const QByteArray home = qgetenv("HOME");
    const QDir folder(dir.filePath("home"));
    ASSERT_TRUE(folder.mkpath("."));
    qputenv("HOME", folder.path().toUtf8());
    // Files the panel could take a quoted name for.
    const QStringList others = {".group", "best", "keys.group"};
    for (const QString& other : others) {
        QFile f(folder.filePath(other));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("someone else's file");
    }

    // The first name is cut to 249 characters, which with the 6 of ".group" makes 255, the usual
    // limit of a file name on Linux. In the other two only the double quote becomes '_'; the
    // remaining signs are allowed in a name and stay.
    const std::pair<QString, QString> cases[] = {
        {QString(300, QLatin1Char('n')), QString(249, QLatin1Char('n')) + QStringLiteral(".group")},
        {QStringLiteral("My \"best\" keys"), QStringLiteral("My _best_ keys.group")},
        {QStringLiteral("*?<>|:\""), QStringLiteral("*?<>|:_.group")},
    };
    for (const auto& [group, expected] : cases) {
        SCOPED_TRACE(group.toStdString());
        setGroups({makeGroup(group, 1)});
        MainView& v = open();
        // The panel, then the alert that reports the export; a question whether to replace a
        // file is answered No.
        QString proposed;
        bool saveEnabled = false;
        QStringList questions;
        QString reported;
        QString where;
        QTimer poll;
        // The export blocks until its dialogs close, so the timer has to work from inside their
        // event loops. Each tick looks at whichever modal window is on top.
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (auto* panel = qobject_cast<QFileDialog*>(modal)) {
                // The panel is back after a question was turned down. Cancelling it here ends the
                // export; another Save would ask the same again.
                if (!questions.isEmpty()) {
                    panel->reject();
                    return;
                }
                // The text is read from the panel's own line edit, so it is the name as the user
                // sees it.
                proposed = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
                QPushButton* save =
                    panel->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save);
                saveEnabled = save && save->isEnabled();
                // Not from within this timer: a question the panel asks would stop it.
                if (saveEnabled)
                    QTimer::singleShot(0, save, &QPushButton::click);
                else
                    panel->reject();
            } else if (auto* question = qobject_cast<QMessageBox*>(modal)) {
                // The panel's own question.
                questions << question->text();
                question->reject();
            } else if (auto* box = qobject_cast<AlertBox*>(modal)) {
                reported = box->message();
                where = box->information();
                box->buttons().constFirst()->click();
            }
        });
        poll.start();
        choose(GroupMenu(v, *info).model(), {"Share", "Export group"});
        poll.stop();
        // The panel may still be closing while the next one opens.
        QApplication::processEvents();

        EXPECT_EQ(proposed.toStdString(), expected.toStdString());
        EXPECT_TRUE(saveEnabled);
        // A question would mean that the panel took the name for a file already there.
        EXPECT_EQ(questions.join('\n').toStdString(), "");
        EXPECT_EQ(reported.toStdString(), "Export complete");
        EXPECT_EQ(where.toStdString(),
                  (group + QStringLiteral(" group exported to ") +
                   QUrl::fromLocalFile(folder.filePath(expected)).toString(QUrl::FullyEncoded))
                      .toStdString());
        if (!QFile::exists(folder.filePath(expected))) {
            // Records the failure and goes on to the next name, since there is no file to read
            // back.
            ADD_FAILURE() << "nothing written under the name shown";
            continue;
        }
        // A store of its own reads the file, so the group can come only from there. Its name
        // returns in full, all 300 characters in the first case, however the file name was
        // shortened.
        Info reader;
        ASSERT_TRUE(reader.importGroup(folder.filePath(expected)));
        EXPECT_EQ(reader.groups().constLast().name, group);
    }
    qputenv("HOME", home);
    // Nothing else in the folder was written.
    for (const QString& other : others) {
        QFile f(folder.filePath(other));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("someone else's file")) << other.toStdString();
    }
    // The three files from before plus one export for each case. The Hidden filter is needed to
    // count ".group", which starts with a dot.
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden).size(), others.size() + 3);
}

namespace {

// The real dialogs, with the save panel's answer scripted.
class SavePathDialogs : public QtDialogs
{
public:
    using QtDialogs::QtDialogs;
    // The answer to every save panel. It must be set before an export, and an empty one is still
    // an answer, not a cancel.
    QString path;
    std::optional<QString> savePath(const QString&, const QString&, const QString&) override
    {
        return path;
    }
};

// Dark pixels of an image: the ink of its text.
int ink(const QImage& image, const QRegion& area)
{
    // Counts pixels with a grey value below 110. The area must lie within the image. The
    // rectangles of a region do not overlap, so no pixel counts twice.
    int count = 0;
    for (const QRect& r : area) {
        // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
        // <=.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                count += qGray(image.pixel(x, y)) < 110;
    }
    return count;
}

// The ink of a text drawn whole on one line, as a widget draws it.
int inkOnOneLine(const QString& text, const QWidget& like)
{
    // Draws in the font and colours of `like`, so the count can be compared with a grab of that
    // widget. The margins, 20 pixels at each side and 4 above and below, keep glyphs that reach
    // past their advance inside the image.
    const QFontMetrics metrics(like.font());
    QImage image(metrics.horizontalAdvance(text) + 40, metrics.height() + 8, QImage::Format_RGB32);
    image.fill(like.palette().color(QPalette::Window));
    QPainter painter(&image);
    painter.setFont(like.font());
    painter.setPen(like.palette().color(QPalette::WindowText));
    painter.drawText(QPointF(20, 4 + metrics.ascent()), text);
    painter.end();
    return ink(image, QRegion(image.rect()));
}

} // namespace

// Wrapping moves the ink of a text but does not change its amount. The test therefore compares the
// dark pixels in the alert with those of the same texts drawn on one line: a text cut off at the
// edge would show less.
TEST_F(MenusFixture, TheExportCompleteAlertShowsALongPathWholeWithinItsWidth)
{
    setGroups({makeGroup("Mail", 1)});
    MainView& v = open();
    DialogKeyboardFocus dialogFocus;
    SavePathDialogs real{dialogFocus};
    services().dialogs = &real;
    const int screenWidth = QApplication::primaryScreen()->availableGeometry().width();

    // Paths whose one word is about as wide as the screen, and wider.
    for (int length = 80; length <= 240; length += 20) {
        SCOPED_TRACE(length);
        // The folder name has no place to break at a space, so the path forms one long word.
        const QString folder = dir.filePath(QString(length, QLatin1Char('x')));
        ASSERT_TRUE(QDir().mkpath(folder));
        real.path = folder + QStringLiteral("/Mail.group");
        QString message;
        QString information;
        int shown = 0;
        int whole = 0;
        int width = 0;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<AlertBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // One measurement is enough, and the click at the end closes the alert, so the timer
            // stops first.
            poll.stop();
            message = box->message();
            information = box->information();
            width = box->width();
            // Everything but the icon and the button is text.
            QRegion text(box->rect());
            // The icon and the button box are taken out of the region, because their dark pixels
            // are not part of the text.
            for (QWidget* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (w->isVisible() && w->width() > 0 &&
                    (qobject_cast<QDialogButtonBox*>(w) ||
                     (qobject_cast<QLabel*>(w) && !qobject_cast<QLabel*>(w)->pixmap().isNull())))
                    text -= w->geometry();
            }
            shown = ink(box->grab().toImage(), text);
            // The message and the information are counted apart and added, as the alert shows
            // both.
            whole = inkOnOneLine(message, *box) + inkOnOneLine(information, *box);
            box->buttons().constFirst()->click();
        });
        poll.start();
        choose(GroupMenu(v, *info).model(), {"Share", "Export group"});
        poll.stop();

        EXPECT_EQ(message.toStdString(), "Export complete");
        EXPECT_TRUE(information.endsWith(QStringLiteral("/Mail.group")));
        EXPECT_LE(width, screenWidth);
        // No part of the text is cut off at the alert's edge.
        ASSERT_GT(whole, 0);
        // The two may differ by 4 %: with 5000 dark pixels on one line, the alert must show from
        // 4800 to 5200.
        EXPECT_NEAR(double(shown) / whole, 1.0, 0.04) << shown << " of " << whole;
    }
}

// However long its text, an alert fits the screen's available area, frame included: the text
// scrolls, whole and within the alert's width, and OK stays within reach. A short one does not
// scroll.
TEST_F(MenusFixture, TheExportCompleteAlertOfAVeryLongNameFitsTheScreenAndItsTextScrolls)
{
    DialogKeyboardFocus dialogFocus;
    SavePathDialogs real{dialogFocus};
    services().dialogs = &real;
    // The path stays short here; the length of the alert's text comes from the group's name, which
    // the information repeats.
    real.path = dir.filePath(QStringLiteral("Long.group"));
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    // One word of thousands of characters, and a thousand words.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("Mail"), false},
        {QString(3200, u'n'), true},
        {QStringLiteral("Mail ").repeated(1000).trimmed(), true},
    };
    for (const auto& [name, scrolls] : cases) {
        SCOPED_TRACE(name.left(10).toStdString());
        setGroups({makeGroup(name, 1)});
        MainView& v = open();
        // The line about the OK button is looked for after each case, so one from the case before
        // must not remain.
        log.clear();
        QStringList texts;
        bool textsWhole = true;
        QRect frame;
        QRect ok;
        // Stays -1 when the alert has no scroll area, which fails both checks of the range below.
        int scrollRange = -1;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            // Includes the frame that the window system draws, so the whole window is compared
            // with the screen and not just its contents.
            frame = box->frameGeometry();
            auto* area = box->findChild<QScrollArea*>();
            if (area)
                scrollRange = area->verticalScrollBar()->maximum();
            for (AlertText* text : box->findChildren<AlertText*>()) {
                // The texts are collected in the order message, information, and compared as one
                // list below.
                texts << text->text();
                // Laid out at its full height, and no wider than the area that shows it.
                textsWhole = textsWhole && area &&
                             text->height() >= text->heightForWidth(text->width()) &&
                             text->mapTo(area->viewport(), QPoint(text->width(), 0)).x() <=
                                 area->viewport()->width();
            }
            QAbstractButton* button = nullptr;
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
                if (b->text() == QLatin1String("OK"))
                    button = b;
            }
            // Without an OK button the dialog is still closed, or the export would never return.
            // `ok` then stays a null rectangle, which no screen contains, so the case fails below.
            if (!button) {
                box->reject();
                return;
            }
            // In global coordinates, as the screen's area is, so the two can be compared.
            ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
            QTest::mouseClick(button, Qt::LeftButton);
        });
        poll.start();
        choose(GroupMenu(v, *info).model(), {"Share", "Export group"});
        poll.stop();

        EXPECT_EQ(texts,
                  (QStringList{QStringLiteral("Export complete"),
                               name + QStringLiteral(" group exported to ") +
                                   QUrl::fromLocalFile(real.path).toString(QUrl::FullyEncoded)}));
        EXPECT_TRUE(textsWhole);
        EXPECT_TRUE(screen.contains(frame)) << frame.height() << " high on " << screen.height();
        EXPECT_TRUE(screen.contains(ok));
        // A range of 0 means that the whole text is visible at once.
        if (scrolls)
            EXPECT_GT(scrollRange, 0);
        else
            EXPECT_EQ(scrollRange, 0);
        EXPECT_TRUE(log.contains(QStringLiteral("OK button clicked.")));
    }
}

TEST_F(MenusFixture, AnExportOntoTheDataFileIsRefusedAndTheFileKeptAsItWas)
{
    // Group B is the one shown and so the one exported; its file would hold one group where the
    // data file holds two.
    setGroups({makeGroup("A", 2), makeGroup("B", 1)}, 1);
    MainView& v = open();
    ASSERT_TRUE(info->saveDataFile());
    const QString dataFile = info->dataFileURL();
    // An unreadable file gives an empty array. That is why `before` is asserted not to be empty: a
    // file that was lost could not then pass as unchanged.
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes(dataFile);
    ASSERT_FALSE(before.isEmpty());
    const QFileInfo data(dataFile);
    // Two detours to the data file: a link to the file itself and a link to its folder.
    ASSERT_TRUE(QFile::link(dataFile, dir.filePath("link.zembrane")));
    ASSERT_TRUE(QFile::link(data.absolutePath(), dir.filePath("folder link")));

    // Four spellings of one file: its plain path, the link, the way through the linked folder, and
    // a path with dots. For a data file /a/b/f the last is /a/b/../b/./f. Comparing the text of
    // the paths would catch only the first.
    const QString paths[] = {
        dataFile,
        dir.filePath("link.zembrane"),
        dir.filePath("folder link/") + data.fileName(),
        data.absolutePath() + QStringLiteral("/../") + data.dir().dirName() +
            QStringLiteral("/./") + data.fileName(),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        dialogs.asked.clear();
        dialogs.pathAnswers = {path};
        choose(GroupMenu(v, *info).model(), {"Share", "Export group"});
        // The panel and one alert, with no further question in between.
        ASSERT_EQ(dialogs.asked.size(), 2);
        EXPECT_EQ(dialogs.asked.at(1).kind, QStringLiteral("alert"));
        EXPECT_EQ(dialogs.asked.at(1).message.toStdString(),
                  "An error occured while exporting the group.");
        // The alert names the path as it was chosen, not the file that it leads to.
        EXPECT_TRUE(dialogs.asked.at(1).information.contains(path));
        EXPECT_EQ(bytes(dataFile), before);
        // The link must still be a link; a write that replaced it with a regular file would leave
        // the data file's bytes unchanged and escape the check above.
        EXPECT_TRUE(QFileInfo(dir.filePath("link.zembrane")).isSymLink());
    }
    EXPECT_EQ(savedGroups(*info).size(), 2);
    EXPECT_EQ(groupNames(), (QStringList{"A", "B"}));

    // Another file beside it is written as any.
    dialogs.asked.clear();
    dialogs.pathAnswers = {data.absoluteDir().filePath("B.group")};
    choose(GroupMenu(v, *info).model(), {"Share", "Export group"});
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked.at(1).message.toStdString(), "Export complete");
    EXPECT_EQ(bytes(dataFile), before);
}

TEST_F(MenusFixture, ImportOfAFileThatIsNoGroupFileChangesAndSavesNothing)
{
    setGroups({makeGroup("A", 1), makeGroup("B", 1)}, 1);
    MainView& v = open();
    const QString garbage = dir.filePath("garbage.group");
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a group file at all, only some words on one line\n");
    // Closed before the import so that the words are on disk and not in the buffer of `f`, which
    // lives until the test ends.
    f.close();
    const QString missing = dir.filePath("missing.group");

    // One file that can be read but holds no group, and one that does not exist. Both must end in
    // the same alert.
    for (const QString& path : {garbage, missing}) {
        dialogs.asked.clear();
        dialogs.pathAnswers = {path};
        choose(GroupMenu(v, *info).model(), {"Share", "Import group"});
        ASSERT_EQ(dialogs.asked.size(), 2) << path.toStdString();
        EXPECT_EQ(dialogs.asked.at(1).kind, QStringLiteral("alert"));
        EXPECT_EQ(dialogs.asked.at(1).message,
                  QStringLiteral("An error occured while importing the group."));
        EXPECT_EQ(groupNames(), (QStringList{"A", "B"}));
        // The main window stays on B as well; a failed import must not move the selection to a
        // group that was never added.
        EXPECT_EQ(v.groupNum(), 1);
        EXPECT_EQ(v.numGroup(), 2);
        EXPECT_FALSE(dataFileSaved());
    }
}
