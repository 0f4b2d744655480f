#pragma once

#include <QString>

// The most a file name may hold on the file systems the program writes to, in bytes.
constexpr qsizetype maxFileNameBytes = 255;

// The name the export panel proposes for a group: the group's name with ".group" appended. A
// '/' or NUL, which would name a folder or end the path, becomes '_', and so does '"', which the
// file panel reads as the quote around one of several names (Save would write another file). A
// name too long for the file system is shortened to fit in UTF-8 bytes, at a character boundary
// (a surrogate pair is kept whole), and keeps its extension.
QString exportFileName(const QString& groupName);
