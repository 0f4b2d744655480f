#pragma once

#include "platform/Log.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// An offscreen application for the whole test program; per test, temporary XDG data and
// config folders and the log captured.
class UiFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "test";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        Log::setSink([this](const QString& line) { log.append(line); });
    }

    void TearDown() override { Log::setSink({}); }

    QTemporaryDir dir;
    QStringList log;
};
