#pragma once

#include <QString>
#include <QStringList>

// "{Delay n}", "{OpenApp ...}", "{OpenFile ...}", "{OpenFolder ...}", "{OpenWebsite ...}" and
// "{Group name}". `group` is the brace group by character as written, `lower` the same in
// lower case. Returns false when the group is none of them.
bool runActionCommand(const QStringList& group, const QString& lower);
