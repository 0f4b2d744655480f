// The editor's life: what it copies when shown, its frame and focus, and how each close ends the
// edit.
#include "editor/ActionTextEdit.h"
#include "editor/EditView.h"
#include "editor/ShortKey.h"
#include "editor/ShortKeyField.h"
#include "model/Info.h"
#include "platform/Log.h"
#include "shell/FrameGeometry.h"
#include "shell/KeyboardFocusScope.h"
#include "shell/SceneId.h"
#include "shell/WindowHelpers.h"
#include "typing/TriggerMatcher.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QTimer>

namespace {
constexpr int focusDelayMs = 200;
} // namespace

// The child widgets still exist here, since QWidget's own destructor deletes them later, so
// closeOnDisappear() can use the fields.
EditView::~EditView()
{
    // Destroyed while open (the program quits): the edit ends as a discarding close would.
    if (m_appeared && !m_disappeared)
        closeOnDisappear();
}

// The indexes count only while the groups generation is the one noted at opening; the range test
// also rejects the initial -1. Whatever reads or writes groups[m_group] has to ask this first.
bool EditView::targetValid() const
{
    if (m_generation != m_info.groupsGeneration())
        return false;
    const QList<GroupData>& groups = m_info.groups();
    return m_group >= 0 && m_group < groups.size() && m_button >= 0 &&
           m_button < groups[m_group].buttons.size();
}

void EditView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window can get more than one show event. Loading again would overwrite what the user has
    // typed.
    if (!m_appeared) {
        m_appeared = true;
        loadOnAppear();
    }
}

void EditView::loadOnAppear()
{
    removeTitlebarButtons(SceneId::editor);
    m_focus = std::make_unique<KeyboardFocusScope>(this);

    m_generation = m_info.groupsGeneration();
    m_group = m_info.editGroup();
    m_button = m_info.editButton();
    m_new = m_info.editNew();
    editShortKey = 0;
    if (targetValid()) {
        const ButtonData& button = m_info.groups()[m_group].buttons[m_button];
        m_actionText->loadText(button.text);
        m_nameField->setText(button.name);
        m_hintField->setText(button.hint);
        m_textShortcutField->setText(button.shortText);
        editShortKey = button.shortKey;
        m_shortKeyField->setText(shortKeyText(button.shortKey));
    }
    m_oldName = m_nameField->text();
    m_saveChanges = false;

    if (!storedFrame())
        centerWindow(SceneId::editor);
    QTimer::singleShot(focusDelayMs, this, &EditView::focusAfterAppear);
    logLine(QStringLiteral("edit onAppear"));
}

std::optional<QRect> EditView::storedFrame() const
{
    if (!targetValid())
        return std::nullopt;
    const QRect frame = toQtFrame(m_info.groups()[m_group].editRect, mainScreenGeometry());
    // A frame that cannot be shown (none stored yet, or on a screen since removed) is left
    // alone: the window stays centred at its own size.
    if (!frameOnSomeScreen(frame, screenGeometries()))
        return std::nullopt;
    // A title bar above the screen's top could not be reached to move or close the window.
    return keepTopOnScreen(frame, availableScreenGeometries());
}

void EditView::applyStoredFrame()
{
    const std::optional<QRect> frame = storedFrame();
    if (!frame)
        return;
    // The stored frame includes the title bar and borders, but resize() takes the size without
    // them. With a title bar of 30 and no borders, a frame of 600 x 430 gives resize(600, 400).
    // move() takes the outer corner, so the position needs no correction.
    const QSize decoration = frameGeometry().size() - size();
    resize(frame->size() - decoration);
    move(frame->topLeft());
}

void EditView::focusAfterAppear()
{
    if (findWindow(SceneId::editor) == this) {
        applyStoredFrame();
        raise();
        activateWindow();
    }
    if (m_new) {
        m_nameField->setFocus(Qt::OtherFocusReason);
        m_nameField->selectAll();
    } else {
        m_nameField->end(false);
        m_actionText->setFocus(Qt::OtherFocusReason);
        m_actionText->moveCursor(QTextCursor::End);
    }
}

void EditView::copyCaptionToButton()
{
    if (!targetValid())
        return;
    const QString name = m_nameField->text();
    // This goes into the live groups but is not saved here; a discarding close undoes it with
    // m_oldName.
    m_info.updateGroups(
        [this, name](QList<GroupData>& groups) { groups[m_group].buttons[m_button].name = name; });
}

void EditView::closeAndSave()
{
    logLine(QStringLiteral("Close edit window"));
    // Must be set before close(), because closeOnDisappear() reads it to choose between saving and
    // putting the old name back.
    m_saveChanges = true;
    if (targetValid()) {
        const int g = m_group, b = m_button;
        auto write = [this, g, b](auto apply) {
            m_info.updateGroups([&](QList<GroupData>& groups) { apply(groups[g].buttons[b]); });
        };
        // All values are copied before the first write, so nothing that an update sets off can
        // alter what the later ones store.
        const QString name = m_nameField->text(), hint = m_hintField->text(),
                      text = m_actionText->text(), shortText = m_textShortcutField->text();
        const int64_t shortKey = editShortKey;
        write([&](ButtonData& button) { button.name = name; });
        write([&](ButtonData& button) { button.hint = hint; });
        write([&](ButtonData& button) { button.text = text; });
        write([&](ButtonData& button) { button.shortText = shortText; });
        write([&](ButtonData& button) { button.shortKey = shortKey; });
    }
    // Comes after the writes, so that the lists are built from the new shortcuts. The file is
    // saved later, within close().
    m_info.updateWatchLists();
    close();
}

void EditView::closeEvent(QCloseEvent* event)
{
    event->accept();
    // The ending must run once only: a second close event would restore or remove a button again.
    if (m_appeared && !m_disappeared)
        closeOnDisappear();
}

void EditView::storeFrame()
{
    if (!targetValid() || findWindow(SceneId::editor) != this)
        return;
    const Rect frame = toStoredFrame(frameGeometry(), mainScreenGeometry());
    m_info.updateGroups(
        [this, frame](QList<GroupData>& groups) { groups[m_group].editRect = frame; });
}

void EditView::closeOnDisappear()
{
    m_disappeared = true;
    m_actionText->moveCursor(QTextCursor::Start);
    m_focus.reset();
    // The frame has to be stored before the save, so that the file contains it, and before a new
    // button is removed: taking out button 2 of 3 leaves two, and index 2 would no longer be
    // valid.
    storeFrame();
    if (m_saveChanges) {
        m_info.saveDataFile();
    } else if (targetValid()) {
        const QString oldName = m_oldName;
        m_info.updateGroups([this, oldName](QList<GroupData>& groups) {
            groups[m_group].buttons[m_button].name = oldName;
        });
        if (m_new) {
            // Removing the button shifts the indexes of those behind it, so this update is marked
            // as a Reshape, unlike the ones that only change values.
            m_info.updateGroups(
                [this](QList<GroupData>& groups) { groups[m_group].buttons.removeAt(m_button); },
                Info::GroupsChange::Reshape);
        }
    }
    // Reached after saving and discarding alike, also when the target is gone, so the main window
    // does not stay disabled.
    m_info.setDisableMain(false);
    typedText.clear();
    logLine(QStringLiteral("edit close ") + m_nameField->text());
}
