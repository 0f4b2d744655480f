#pragma once

#include "model/Expected.h"
#include "model/Records.h"

#include <QList>
#include <QString>

// The plain text of a data file: the settings as one JSON line, then one line per group.
namespace DataFileText {

struct Content
{
    SettingsData settings;
    QList<GroupData> groups;
};

// The plain text as UTF-8.
Expected<QByteArray> encode(const SettingsData& settings, const QList<GroupData>& groups);
// Reads all or nothing, from UTF-8 text. Records are cut at line feeds only: the writer puts no
// other line break between them, and a text value may hold any other one raw.
Expected<Content> decode(const QByteArray& plain);

} // namespace DataFileText
