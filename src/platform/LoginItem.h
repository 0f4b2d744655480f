#pragma once

#include <QString>
#include <optional>

// The program's entry among the programs that the desktop starts when the user logs in.
class LoginItem
{
public:
    virtual ~LoginItem() = default;
    // True when the desktop will start the program at the next login.
    virtual bool isEnabled() = 0;
    // Each returns the failure's description, or none when it worked.
    virtual std::optional<QString> enable() = 0;
    // Removes only an entry that the program itself wrote.
    virtual std::optional<QString> disable() = 0;
};
