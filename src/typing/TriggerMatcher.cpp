#include "typing/TriggerMatcher.h"

#include "model/Info.h"
#include "model/WatchLists.h"
#include "platform/InputBlock.h"
#include "platform/Keyboard.h"
#include "platform/Log.h"
#include "platform/MessageBus.h"
#include "platform/Services.h"
#include "typing/KeyTables.h"
#include "typing/TypeText.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>
#include <limits>

QString typedText;

namespace {

TriggerMatcher* currentMatcher = nullptr;

// The keys that empty the typed text: Escape, Space, Return, keypad Enter, Tab and the arrows.
constexpr std::array<int, 9> typedTextResetKeys = {53, 49, 36, 76, 48, 123, 124, 125, 126};
constexpr int deleteKey = 51;
// Shift, Control, Option and Command in the bits of a packed key combination.
constexpr int64_t modifierBits = 0xF00;
constexpr int64_t controlOnly = 0x200;

// Removes the last `n` characters (grapheme clusters) of `text`.
void dropLastCharacters(QString& text, int n)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    for (int i = 0; i < n && finder.position() > 0; ++i)
        finder.toPreviousBoundary();
    text.truncate(std::max<qsizetype>(finder.position(), 0));
}

int characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

TriggerMatcher::TriggerMatcher(Info* info, QObject* parent)
    : QObject(parent), m_info(info ? info : sharedInfo)
{
    currentMatcher = this;
    if (m_info) {
        connect(m_info, &Info::watchListsRebuilt, this, [this](bool hasEntries) {
            if (hasEntries)
                createEventTap();
        });
        // Groups reshaped or replaced under an open hint (a move, a delete, the arrange window, an
        // import, a restore): its indexes may name another button now. The hint closes and
        // Control confirms nothing.
        connect(m_info, &Info::changed, this, [this](Info::Property property) {
            if (property == Info::Property::Groups && m_info->hintActive() &&
                !hintStillNamesItsButton())
                closeHint();
        });
    }
}

TriggerMatcher::~TriggerMatcher()
{
    if (currentMatcher == this)
        currentMatcher = nullptr;
}

TriggerMatcher* TriggerMatcher::instance()
{
    return currentMatcher;
}

void TriggerMatcher::createEventTap()
{
    if (m_tapCreated)
        return;
    logLine(QStringLiteral("creating tap"));
    KeyWatch* watch = services().keyWatch;
    KeyWatch::Handlers handlers;
    handlers.keyUp = [](int keyCode, bool own) {
        if (own) {
            // The program's own stroke coming back: it never counts as typed text.
            if (TriggerMatcher* matcher = TriggerMatcher::instance())
                matcher->resetTypedText();
            else
                typedText.clear();
            return;
        }
        MessageBus::instance().post(Messages::key, {{QStringLiteral("keyValue"), qint64(keyCode)}});
    };
    handlers.flagsChanged = [](uint64_t flags, bool own) {
        if (own)
            return;
        MessageBus::instance().post(Messages::flags,
                                    {{QStringLiteral("flagsValue"), quint64(flags)}});
    };
    if (!watch || !watch->start(std::move(handlers))) {
        logLine(QStringLiteral("failed to create tap"));
        return;
    }
    logLine(QStringLiteral("tap created"));
    m_tapCreated = true;
}

void TriggerMatcher::resetTypedText()
{
    typedText.clear();
}

void TriggerMatcher::receiveKeyMessage(const QVariantMap& userInfo)
{
    const auto value = Payload::readInt(userInfo, QStringLiteral("keyValue"));
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return;
    keyMessage(int(*value));
}

void TriggerMatcher::receiveFlagsMessage(const QVariantMap& userInfo)
{
    const auto value = Payload::readInt(userInfo, QStringLiteral("flagsValue"));
    if (!value)
        return;
    flagsMessage(uint64_t(*value));
}

void TriggerMatcher::flagsMessage(uint64_t flags)
{
    // Only Shift, Control, Option and Command take part: Caps Lock, fn and the device bits
    // would otherwise spoil every combination and the Control confirmation.
    m_currentModifiers = int64_t(flags >> 9) & modifierBits;
    // The modifiers are followed during a block, so that keys pressed after it combine with
    // what is held then; Control confirms nothing.
    if (InputBlock::active())
        return;
    if (!m_info || !m_info->hintActive() || m_currentModifiers != controlOnly)
        return;
    const bool namesItsButton = hintStillNamesItsButton();
    closeHint();
    if (!namesItsButton)
        return;
    const int deletions = characterCount(typedText);
    for (int i = 0; i < deletions; ++i)
        typeText(QStringLiteral("{Delete}"), 0);
    typedText.clear();
    typeButton(m_info->hintGroup(), m_info->hintButton());
}

void TriggerMatcher::keyMessage(int keyCode)
{
    if (!m_info)
        return;
    if (InputBlock::active()) {
        // A key typed into one of the program's dialogs, or while it types: it counts for
        // nothing, and what was typed before it no longer ends in a shortcut.
        typedText.clear();
        closeHint();
        return;
    }
    if (m_currentModifiers > 0x1FF) {
        const int64_t combination = m_currentModifiers + keyCode;
        const auto entry = std::find_if(watchKeys.begin(), watchKeys.end(), [&](const WatchKey& w) {
            return w.watchKey == combination;
        });
        if (entry == watchKeys.end())
            return;
        m_currentModifiers = 0;
        typeButton(entry->group, entry->button);
        return;
    }

    const bool resetKey = std::find(typedTextResetKeys.begin(), typedTextResetKeys.end(),
                                    keyCode) != typedTextResetKeys.end();
    if (resetKey || m_info->disableMain())
        typedText.clear();
    else if (keyCode == deleteKey)
        dropLastCharacters(typedText, 1);
    else if (keyCode >= 0 && keyCode <= 127)
        typedText += keyboardLayoutTable[0][keyCode];

    const auto match =
        std::find_if(watchStrings.begin(), watchStrings.end(),
                     [](const WatchString& w) { return w.watchString == typedText; });
    if (match == watchStrings.end()) {
        closeHint();
        return;
    }
    m_hintGeneration = m_info->groupsGeneration();
    m_info->setHintGroup(match->group);
    m_info->setHintButton(match->button);
    if (showHint)
        showHint();
}

void TriggerMatcher::closeHint()
{
    if (hideHint)
        hideHint();
}

bool TriggerMatcher::hintStillNamesItsButton() const
{
    return m_info->groupsGeneration() == m_hintGeneration;
}

void TriggerMatcher::typeButton(int group, int button)
{
    const QList<GroupData>& groups = m_info->groups();
    if (group < 0 || group >= groups.size())
        return;
    const QList<ButtonData>& buttons = groups[group].buttons;
    if (button < 0 || button >= buttons.size())
        return;
    // A copy: typing may run commands that change the store.
    const QString text = buttons[button].text;
    typeText(text, 0);
}
