#pragma once

#include "platform/Desktop.h"

// Files, folders and websites go to the desktop's handler (QDesktopServices). Applications are
// desktop entries launched through GIO, or executables started directly. Never a shell.
class DesktopOpener : public Opener
{
public:
    bool openUrl(const QUrl& url) override;
    Launch openApplication(const QString& target) override;
};
