#pragma once

#include "../shell/TestApp.h"
#include "app/SceneTable.h"
#include "appearance/ButtonView.h"
#include "model/Info.h"
#include "platform/MessageBus.h"
#include "support/WaitFor.h"

#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>

inline ButtonData makeButton(const QString& name, qint64 textColor = 16, qint64 backColor = 15)
{
    ButtonData b;
    b.name = name;
    b.text = name.toLower();
    b.textColor = textColor;
    b.backColor = backColor;
    return b;
}

inline GroupData makeGroup(const QString& name, const QList<ButtonData>& buttons)
{
    GroupData g(name);
    g.buttons = buttons;
    g.numButtons = buttons.size();
    return g;
}

// A window of its own that holds the activation, as another program's does while the user works
// in it: the offscreen platform activates every window it shows, these windows too.
inline std::unique_ptr<QWidget> activeWindowElsewhere()
{
    auto other = std::make_unique<QWidget>();
    other->show();
    other->activateWindow();
    waitFor([&] { return other->isActiveWindow(); }, 3000);
    return other;
}

// The help text that the application shows once the pointer, moved to `pos` of `widget` with no
// button held, rests there; empty when none shows.
inline QString restingToolTip(QWidget* widget, const QPoint& pos)
{
    QToolTip::hideText(); // it goes a moment later
    waitFor([] { return !QToolTip::isVisible(); }, 3000);
    QTest::mouseMove(widget, pos);
    waitFor([] { return QToolTip::isVisible(); }, 3000);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Closes a window as its title bar's close button does.
inline void closeByTitleBar(QWidget* window)
{
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An offscreen application, a store in a temporary data folder with the scene table on it, the
// log and every "ButtonMessage" recorded.
class AppearanceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApp();
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        info = std::make_unique<Info>();
        Scenes::clear();
        registerSceneTable(*info);
        MessageBus::instance().subscribe(Messages::button, &context,
                                         [this](const QVariantMap& m) { posts.append(m); });
    }

    void TearDown() override
    {
        for (const QString& id : {SceneId::color, SceneId::size, SceneId::arrange})
            dismissWindow(id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scenes::clear();
        info.reset();
    }

    template <typename View> View* open(const QString& id)
    {
        auto* view = dynamic_cast<View*>(openWindow(id));
        EXPECT_TRUE(view);
        return view;
    }

    const ButtonData& button(int group, int index) const
    {
        return info->groups().at(group).buttons.at(index);
    }

    QTemporaryDir dir;
    LogCapture log;
    std::unique_ptr<Info> info;
    QObject context;
    QList<QVariantMap> posts;
};

// The ways "Button settings" closes, and whether its values stay: OK keeps them, Cancel and the
// title bar's close revert them.
struct ButtonViewClose
{
    const char* how;
    void (*close)(ButtonView*);
    bool keeps;
};
inline const ButtonViewClose buttonViewCloses[] = {
    {"OK", [](ButtonView* v) { v->closeWindow(true); }, true},
    {"Cancel", [](ButtonView* v) { v->closeWindow(false); }, false},
    {"title bar", [](ButtonView* v) { closeByTitleBar(v); }, false},
};
