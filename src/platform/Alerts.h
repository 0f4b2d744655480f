#pragma once

#include <QString>

// A modal warning alert with one "OK" button, through the Dialogs service.
void showAlert(const QString& message, const QString& information);
