/*
 * Opens the about and settings windows through the scene registry and works the about window by
 * its button texts. The link must hand one https address to the fixture's opener, and OK must
 * close the about window while the settings window stays visible.
 */
#include "settings/AboutView.h"

#include "BuildSettings.h"
#include "SettingsFixture.h"
#include "settings/SettingsView.h"
#include "shell/Scenes.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class AboutViewTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the settings scene needs its info.
        SettingsFixture::SetUp();
        Scenes::clear();
        Scene about;
        about.identifier = about.title = QStringLiteral("About Zembrane");
        about.factory = [] { return new AboutView; };
        Scenes::registerScene(about);
        Scene settings;
        settings.identifier = settings.title = QStringLiteral("Zembrane Settings");
        // Captures this, so info is dereferenced when the window opens, not at registration.
        settings.factory = [this] { return new SettingsView(*info); };
        Scenes::registerScene(settings);
    }
    void TearDown() override
    {
        dismissWindow(QStringLiteral("About Zembrane"));
        dismissWindow(QStringLiteral("Zembrane Settings"));
        // Carries out the queued deletions before the base TearDown, since SettingsView was given
        // a reference to the fixture's info.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scenes::clear();
        SettingsFixture::TearDown();
    }
};

// Exact match on the text; null when no button has it, so callers assert before clicking.
QPushButton* buttonWithText(QWidget* w, const QString& text)
{
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace

TEST_F(AboutViewTest, ShowsNameVersionAndLinkAndOkClosesOnlyItself)
{
    QPointer<QWidget> settings = openWindow(QStringLiteral("Zembrane Settings"));
    QPointer<QWidget> about = openWindow(QStringLiteral("About Zembrane"));
    ASSERT_TRUE(settings && about);
    EXPECT_TRUE(log.contains("Remove titlebar buttons for About Zembrane"));

    QStringList texts;
    for (QLabel* l : about->findChildren<QLabel*>())
        texts.append(l->text());
    EXPECT_TRUE(texts.contains("Zembrane Mac"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Version ") + BuildSettings::versionText));

    QPushButton* link = buttonWithText(about, QString::fromUtf8(BuildSettings::websiteHost));
    ASSERT_NE(link, nullptr);
    link->click();
    EXPECT_EQ(opener.urls,
              QList<QUrl>{QUrl(QStringLiteral("https://") + BuildSettings::websiteHost)});

    QPushButton* ok = buttonWithText(about, "OK");
    ASSERT_NE(ok, nullptr);
    ok->click();
    // The QPointer below turns null only once the deletion queued by closing has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(about.isNull());
    ASSERT_FALSE(settings.isNull());
    EXPECT_TRUE(settings->isVisible());
}
