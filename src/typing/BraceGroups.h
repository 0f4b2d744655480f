#pragma once

#include <QString>
#include <QStringList>

// The number of characters from `from` up to and including the "}" that closes the brace
// opened at `from` (nested groups balance), or up to the end when none does.
qsizetype findBraceGroupEnd(const QStringList& characters, qsizetype from = 0);

// For a text that ends with a brace group: the position (a UTF-16 index into `text`, as text
// editors count) of the "{" that opens that group, inner groups included; 0 when there is none.
// The text is walked backwards by user-perceived characters.
qsizetype findBraceGroupStart(const QString& text);
