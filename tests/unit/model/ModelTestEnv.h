#pragma once

#include "model/Info.h"
#include "support/ScriptedDialogs.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A store with its files in a private data folder, scripted dialogs and captured log lines.
class ModelTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString dataFile() const;
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The plain text of a file in the encrypted form.
    QString plainOf(const QString& file) const;
    // Writes `plain` to `file` in the encrypted form.
    void writeStored(const QString& file, const QString& plain) const;
    QByteArray bytesOf(const QString& file) const;
    void writeBytes(const QString& file, const QByteArray& bytes) const;
    QStringList alerts() const;
    // The log without the lines the alerts themselves write.
    QStringList ownLog() const;

    QTemporaryDir m_dir;
    ScriptedDialogs dialogs;
    QStringList log;
    int manualOpened = 0;
    Info info;
};

// A group and a settings record with every field away from its default.
GroupData sampleGroup(const QString& name);
SettingsData sampleSettings();
