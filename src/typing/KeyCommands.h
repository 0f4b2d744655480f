#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// One stroke of a program key code through services().keyPoster.
void postKeyStroke(uint16_t keyCode, uint64_t flags);

// Types one character by key table lookup, with `flags` added to the character's own flags.
// A space-like character the layout lacks is typed as a blank, a line break as Return; any
// other character the layout lacks is skipped.
void typePlainCharacter(const QString& character, uint64_t flags);

// The key commands: named keys, F1 to F20, keypad digits and modifier groups. `group` is the
// brace group as written (by character), `lower` the same in lower case. Returns false when
// the group is none of them.
bool runKeyCommand(const QStringList& group, const QString& lower, uint64_t flags);
