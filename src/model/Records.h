#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>

// A frame in the original platform's screen coordinates: origin bottom-left of the main screen,
// y upwards. Stored files keep this form; the main window converts it.
struct Rect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct ButtonData
{
    QString name;
    QString text;
    QString hint;
    QString shortText; // JSON key "short"
    int64_t shortKey = 0;
    QString watch;
    int64_t match = 0;
    int64_t textColor = 16;
    int64_t backColor = 15;
    friend bool operator==(const ButtonData&, const ButtonData&) = default;
};

struct GroupData
{
    explicit GroupData(const QString& groupName = QString()) : name(groupName) {}

    QString name;
    Rect winRect;
    Rect editRect;
    bool savePosition = true;
    int64_t numButtons = 0;
    int64_t columns = 1;
    QString password;
    QString passHint;
    bool unlocked = true;
    QString appName;
    QString windowTitle;
    int64_t buttonWidth = 120;
    int64_t buttonHeight = 25;
    int64_t fontSize = 13;
    int64_t shortKey = 0;
    QList<ButtonData> buttons;
    friend bool operator==(const GroupData&, const GroupData&) = default;
};

// "Never checked": the earliest date of the macOS program, which writes it as
// 0000-12-30T00:00:00Z (0001-01-01 of the Julian calendar).
QDateTime distantPast();

struct SettingsData
{
    int64_t numGroups = 1;
    int64_t groupNum = 0;
    bool showOnStart = true;
    QList<int64_t> favTextColors;
    QList<int64_t> favBackColors;
    bool checkForUpdates = true;
    QDateTime lastCheck = distantPast();
    friend bool operator==(const SettingsData&, const SettingsData&) = default;
};
