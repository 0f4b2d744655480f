#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <functional>

class Info;

// The characters the user typed in other applications since the last reset, as the keys give
// them without modifiers.
extern QString typedText;

// Fires buttons from their text shortcuts (confirmed with Control) and their key combinations,
// as the keyboard watch reports released keys and modifier changes.
class TriggerMatcher : public QObject
{
    Q_OBJECT
public:
    // Works on `info`, the shared store when none is given. Creates the keyboard watch
    // (services().keyWatch) the first time a rebuild of the trigger lists finds a trigger.
    explicit TriggerMatcher(Info* info = nullptr, QObject* parent = nullptr);
    ~TriggerMatcher() override;

    // Open and close the hint window; start-up wires them to the window scenes.
    std::function<void()> showHint;
    std::function<void()> hideHint;

    // A released key (the program's key code) and a change of the modifier keys (the program's
    // flag values), as "KeyMessage" and "FlagsMessage" carry them.
    void keyMessage(int keyCode);
    void flagsMessage(uint64_t flags);
    // The same from the messages' payloads; a payload without a readable value is ignored.
    void receiveKeyMessage(const QVariantMap& userInfo);
    void receiveFlagsMessage(const QVariantMap& userInfo);
    void resetTypedText();

    // Shift 0x100, Control 0x200, Option 0x400, Command 0x800: the modifiers held now, in the
    // bits of a packed key combination.
    int64_t currentModifiers() const { return m_currentModifiers; }

    // Starts the keyboard watch unless it runs already; a failure is logged and tried again at
    // the next call.
    void createEventTap();
    bool tapCreated() const { return m_tapCreated; }

    // The process-wide matcher (the last one created), or null.
    static TriggerMatcher* instance();

private:
    void typeButton(int group, int button);
    void closeHint();
    bool hintStillNamesItsButton() const;

    Info* m_info;
    int64_t m_currentModifiers = 0;
    bool m_tapCreated = false;
    // The store's groups generation when the hint last named its button. A hint holds indexes:
    // once the groups are reshaped or replaced they may name another button.
    quint64 m_hintGeneration = 0;
};
