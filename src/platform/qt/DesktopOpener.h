#pragma once

#include "platform/Desktop.h"

// Files, folders and websites go to the application that the desktop (GIO's defaults) sets for
// their kind; a missing file, or no such application, is logged in the program's own words.
// Applications are desktop entries launched through GIO, or executables started directly.
// Never a shell.
class DesktopOpener : public Opener
{
public:
    bool openUrl(const QUrl& url) override;
    Launch openApplication(const QString& target) override;
};
