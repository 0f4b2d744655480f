#pragma once

#include <QString>
#include <functional>

// Whether the program may show desktop notifications. The answer may come later, from the
// event loop; an empty error means that none was given.
class NotificationPermission
{
public:
    using Answer = std::function<void(bool granted, const QString& error)>;

    virtual ~NotificationPermission() = default;
    virtual void request(Answer answer) = 0;
};
