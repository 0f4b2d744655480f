#pragma once

#include "support/UiFixture.h"

#include <QDir>
#include <QNetworkProxy>
#include <QStringList>

// The update tests' base: no proxy between them and their loopback servers, and a temporary
// folder of the test's own for the downloads.
class UpdateFixture : public UiFixture
{
protected:
    static void SetUpTestSuite()
    {
        UiFixture::SetUpTestSuite();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UiFixture::SetUp());
        ASSERT_TRUE(QDir(dir.path()).mkpath("tmp"));
        tmp = dir.filePath("tmp");
        qputenv("TMPDIR", tmp.toUtf8());
    }

    void TearDown() override
    {
        UiFixture::TearDown();
        qunsetenv("ZEMBRANE_UPDATE_URL");
        qunsetenv("TMPDIR");
    }

    QStringList downloadFolders() const
    {
        return QDir(tmp).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QString tmp;
};
