#include "settings/SettingsView.h"

#include "model/Info.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "shell/SceneId.h"
#include "shell/WindowHelpers.h"
#include "update/UpdateCheck.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QString text(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QLabel* optionLabel(const QString& title, int minimumWidth)
{
    auto* label = new QLabel(title);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(minimumWidth);
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

QCheckBox* optionToggle(const QString& name)
{
    auto* toggle = new QCheckBox;
    toggle->setObjectName(name);
    return toggle;
}

QHBoxLayout* optionRow(QLabel* label, QCheckBox* toggle, QPushButton* extra = nullptr)
{
    // The label and the toggle share the width; the label keeps its minimum, the toggle sits
    // at the trailing edge of its half, and "Now" follows the label.
    auto* row = new QHBoxLayout;
    row->addWidget(label, 1);
    if (extra)
        row->addWidget(extra);
    row->addStretch(1);
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    return row;
}

// A refusal without an error text logs nothing. The function holds no view, so a late answer
// cannot reach a closed window's widgets.
void notificationPermissionResult(bool granted, const QString& error)
{
    if (granted)
        logLine(QStringLiteral("Notification permission granted."));
    else if (!error.isEmpty())
        logLine(QStringLiteral("Notification permission error: ") + error);
}

} // namespace

// Only a reference to the store is kept, so the store must outlive the view.
SettingsView::SettingsView(Info& info, QWidget* parent) : QWidget(parent), m_info(info)
{
    auto* column = new QVBoxLayout(this);
    column->addWidget(optionsBox());
    column->addWidget(dataFileBox());
    column->addStretch(1);

    // Connected after optionsBox(), which creates the toggles; until then the pointers are null.
    connect(m_runOnLogin, &QCheckBox::toggled, this, &SettingsView::runOnLoginChanged);
    connect(m_showOnStart, &QCheckBox::toggled, this, &SettingsView::showOnStartChanged);
    connect(m_updateCheck, &QCheckBox::toggled, this, &SettingsView::updateCheckChanged);
}

QWidget* SettingsView::optionsBox()
{
    auto* box = new QGroupBox;
    auto* rows = new QVBoxLayout(box);
    m_runOnLogin = optionToggle(QStringLiteral("runOnLogin"));
    m_showOnStart = optionToggle(QStringLiteral("showOnStart"));
    m_updateCheck = optionToggle(QStringLiteral("updateCheck"));
    auto* now = new QPushButton(QStringLiteral("Now"));
    now->setFlat(true);
    connect(now, &QPushButton::clicked, this, [this] { startManualUpdateCheck(m_info); });
    rows->addLayout(
        optionRow(optionLabel(QStringLiteral("Start Zembrane at login"), 200), m_runOnLogin));
    rows->addLayout(
        optionRow(optionLabel(QStringLiteral("Show button window on start"), 200), m_showOnStart));
    rows->addLayout(
        optionRow(optionLabel(QStringLiteral("Check for updates"), 160), m_updateCheck, now));
    return box;
}

QWidget* SettingsView::dataFileBox()
{
    auto* box = new QGroupBox;
    auto* row = new QHBoxLayout(box);
    auto* label = new QLabel(QStringLiteral("Data file"));
    label->setTextFormat(Qt::PlainText);
    auto* backup = new QPushButton(QStringLiteral("Backup"));
    auto* restore = new QPushButton(QStringLiteral("Restore"));
    connect(backup, &QPushButton::clicked, this, &SettingsView::backupData);
    connect(restore, &QPushButton::clicked, this, &SettingsView::chooseRestoreFile);
    // Each button sits at the trailing edge of an equal share of the width after the label.
    row->addWidget(label);
    row->addStretch(1);
    row->addWidget(backup);
    row->addStretch(1);
    row->addWidget(restore);
    return box;
}

void SettingsView::setQuietly(QCheckBox* toggle, bool on)
{
    // Blocks the toggle's signals until the end of the function; the box still repaints with its
    // new state.
    const QSignalBlocker quiet(toggle);
    toggle->setChecked(on);
}

void SettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events can come again, for instance after a hide; the values are loaded and the
    // handlers run on the first one only.
    if (m_appeared)
        return;
    m_appeared = true;
    settingsAppear();
}

void SettingsView::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // The base class has decided by now; a refused close keeps the window open and saves nothing.
    if (event->isAccepted())
        settingsDisappear();
}

void SettingsView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // This event also comes when the window loses activation, which isActiveWindow() filters out.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshLoginItem();
}

void SettingsView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // On X11 the window never takes the keyboard focus, so it never becomes the active
    // window: the user's coming back to it with the pointer counts instead.
    refreshLoginItem();
}

void SettingsView::settingsAppear()
{
    removeTitlebarButtons(SceneId::settings);
    const bool runOnLogin = services().loginItem && services().loginItem->isEnabled();
    const bool showOnStart = m_info.settings().showOnStart;
    const bool updateCheck = m_info.settings().checkForUpdates;
    // The toggles start off; loading a value that is on is a change, and its handler runs once
    // the loading is done.
    setQuietly(m_runOnLogin, runOnLogin);
    setQuietly(m_showOnStart, showOnStart);
    setQuietly(m_updateCheck, updateCheck);
    m_settingsChanged = false;
    if (runOnLogin)
        runOnLoginChanged(true);
    if (showOnStart)
        showOnStartChanged(true);
    if (updateCheck)
        updateCheckChanged(true);
}

void SettingsView::settingsDisappear()
{
    if (m_settingsChanged)
        m_info.saveDataFile();
}

void SettingsView::runOnLoginChanged(bool on)
{
    logLine(QStringLiteral("runOnLogin changed to ") + text(on));
    LoginItem* item = services().loginItem;
    if (!item)
        return;
    // Null means success. settingsAppear() also comes here with true, so enable() is called on an
    // item that is already on.
    const std::optional<QString> error = on ? item->enable() : item->disable();
    if (!error)
        return;
    logLine(QStringLiteral("Login item not changed: ") + *error);
    // Shows the real state: if enable() fails and the item is off, the toggle drops back to off,
    // quietly, since a signal would call disable().
    setQuietly(m_runOnLogin, item->isEnabled());
}

void SettingsView::showOnStartChanged(bool on)
{
    logLine(QStringLiteral("showOnStart changed to ") + text(on));
    m_info.updateSettings([on](SettingsData& s) { s.showOnStart = on; });
    m_settingsChanged = true;
}

void SettingsView::updateCheckChanged(bool on)
{
    logLine(QStringLiteral("updateCheck changed to ") + text(on));
    // Asked for only when turned on; the option is stored without waiting for the answer, so a
    // refusal leaves it on.
    if (on && services().notificationPermission)
        services().notificationPermission->request(notificationPermissionResult);
    m_info.updateSettings([on](SettingsData& s) { s.checkForUpdates = on; });
    m_settingsChanged = true;
}

void SettingsView::refreshLoginItem()
{
    // An unchanged value emits no signal, so frequent pointer entries only query the state. If the
    // item was enabled elsewhere, toggled(true) runs runOnLoginChanged(true), which logs and calls
    // enable().
    const bool enabled = services().loginItem && services().loginItem->isEnabled();
    // A different value runs the handler, which follows the desktop's state.
    m_runOnLogin->setChecked(enabled);
}
