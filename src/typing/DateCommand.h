#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

enum class DateKind { date, time };

// "{Date ...}" and "{Time ...}": types the date or time of now (services().clock), in the
// full date style or short time style of the user's locale or in the pattern given, moved by an
// optional offset in days or minutes. `group` is the brace group by character, as written.
void runDateCommand(const QStringList& group, DateKind kind);

// The text typed for `now` moved by `offset` days (date) or minutes (time), in `pattern` or,
// without one, in the default style. An offset the calendar cannot add leaves `now`.
QString formatMoment(const QDateTime& now, DateKind kind, const std::optional<QString>& pattern,
                     const std::optional<int64_t>& offset);
