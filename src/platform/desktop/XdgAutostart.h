#pragma once

#include "platform/LoginItem.h"

#include <QString>

// The login item as a freedesktop autostart entry, "zembrane.desktop" in
// $XDG_CONFIG_HOME/autostart. The entry the program writes carries a key of its own, so that
// switching the option off removes that entry and never one that someone else put there.
class XdgAutostart : public LoginItem
{
public:
    // `program`: the executable that the entry starts.
    explicit XdgAutostart(QString program);

    // Where the entry lives now (the folder follows XDG_CONFIG_HOME).
    static QString entryPath();

    // The entry exists and is neither hidden nor disabled (the keys desktops use for that).
    bool isEnabled() override;
    std::optional<QString> enable() override;
    std::optional<QString> disable() override;

private:
    QString m_program;
};
