#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class Info;
class QCheckBox;

// The content of the window "Zembrane Settings": the three options, "Now", and the data-file
// row with "Backup" and "Restore". The stored options go into the store as soon as they are
// flipped and reach the data file when the window closes; the login option lives with the
// desktop and is read again whenever the window becomes active.
class SettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsView(Info& info, QWidget* parent = nullptr);

    QCheckBox* runOnLoginToggle() const { return m_runOnLogin; }
    QCheckBox* showOnStartToggle() const { return m_showOnStart; }
    QCheckBox* updateCheckToggle() const { return m_updateCheck; }

    // The data-file row's actions.
    void backupData();
    void chooseRestoreFile();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    QWidget* optionsBox();
    QWidget* dataFileBox();

    void settingsAppear();
    void settingsDisappear();
    void runOnLoginChanged(bool on);
    void showOnStartChanged(bool on);
    void updateCheckChanged(bool on);
    void refreshLoginItem();
    // Sets a toggle without running its handler.
    static void setQuietly(QCheckBox* toggle, bool on);

    // The panels run with this window at the normal level; none when it cannot be found.
    std::optional<QString> showSavePanel(const QString& title, const QString& name);
    std::optional<QString> showOpenPanel(const QString& title);
    void askRestoreConfirmation();

    Info& m_info;
    QCheckBox* m_runOnLogin = nullptr;
    QCheckBox* m_showOnStart = nullptr;
    QCheckBox* m_updateCheck = nullptr;
    bool m_appeared = false;
    // A stored option changed since the window opened.
    bool m_settingsChanged = false;
};
