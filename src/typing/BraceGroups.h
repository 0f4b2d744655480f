#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// For every "{" of the characters: the position just after the "}" that closes it (nested
// groups balance), or the end of the text when none does. One pass over the text; the other
// entries hold the end of the text.
std::vector<qsizetype> braceGroupEnds(const QStringList& characters);

// For a text that ends with a brace group: the position (a UTF-16 index into `text`, as text
// editors count) of the "{" that opens that group, inner groups included; 0 when there is none.
// The text is walked backwards by user-perceived characters.
qsizetype findBraceGroupStart(const QString& text);
