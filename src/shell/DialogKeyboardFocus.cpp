/*
 * Wraps a KeyboardFocusScope in the Hold handed to the caller, so that destroying the Hold ends
 * the scope.
 */
#include "shell/DialogKeyboardFocus.h"

#include "shell/KeyboardFocusScope.h"

namespace {

class ScopeHold : public DialogFocus::Hold
{
public:
    explicit ScopeHold(QWidget* dialog) : m_scope(dialog) {}

private:
    KeyboardFocusScope m_scope;
};

} // namespace

std::unique_ptr<DialogFocus::Hold> DialogKeyboardFocus::take(QWidget* dialog)
{
    return std::make_unique<ScopeHold>(dialog);
}
