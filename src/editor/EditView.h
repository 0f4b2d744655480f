#pragma once

#include "editor/FuncList.h"

#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class ActionTextEdit;
class Info;
class KeyboardFocusScope;
class QLineEdit;
class QListWidget;
class QPushButton;
class ShortKeyField;

// The window "Edit Button": one button's caption, hint, text shortcut, key combination and
// action text, with the catalogue of insertable commands beside them.
//
// The opener stores the button in Info (editGroup, editButton, editNew) and sets disableMain
// first. The editor copies the button when it is shown. Close writes the five fields back,
// rebuilds the trigger lists and saves; any other way of closing discards the edit and removes a
// new button again. Every close stores the window's frame in the group's editRect, clears
// disableMain and the typed-text buffer.
class EditView : public QWidget
{
    Q_OBJECT
public:
    explicit EditView(Info& info, QWidget* parent = nullptr);
    ~EditView() override;

    // "Close": saves the edit and closes the window.
    void closeAndSave();
    // "Help": the user manual; the editor stays open.
    void showHelp();
    // Puts a catalogue entry into the action text at its selection.
    void insertFunc(const FuncData& entry);

    QListWidget* catalogue() const { return m_catalogue; }
    QLineEdit* nameField() const { return m_nameField; }
    QLineEdit* hintField() const { return m_hintField; }
    QLineEdit* textShortcutField() const { return m_textShortcutField; }
    ShortKeyField* shortKeyField() const { return m_shortKeyField; }
    ActionTextEdit* actionText() const { return m_actionText; }
    QPushButton* helpButton() const { return m_helpButton; }
    QPushButton* closeButton() const { return m_closeButton; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSidebar();
    QWidget* buildDetailPane();
    void loadOnAppear();
    void focusAfterAppear();
    void closeOnDisappear();
    // True while the button it opened for is still there under the same index.
    bool targetValid() const;
    void copyCaptionToButton();
    void updateCloseEnabled();
    // The group's stored editor frame in Qt's coordinates, when it can be shown.
    std::optional<QRect> storedFrame() const;
    void applyStoredFrame();
    void storeFrame();

    Info& m_info;
    QListWidget* m_catalogue = nullptr;
    QLineEdit* m_nameField = nullptr;
    QLineEdit* m_hintField = nullptr;
    QLineEdit* m_textShortcutField = nullptr;
    ShortKeyField* m_shortKeyField = nullptr;
    ActionTextEdit* m_actionText = nullptr;
    QPushButton* m_helpButton = nullptr;
    QPushButton* m_closeButton = nullptr;

    QString m_oldName;
    bool m_saveChanges = false;
    bool m_appeared = false;
    bool m_disappeared = false;
    // What it opened for: the store's groups generation and the indexes at that moment.
    quint64 m_generation = 0;
    int m_group = -1;
    int m_button = -1;
    bool m_new = false;
    std::unique_ptr<KeyboardFocusScope> m_focus;
};
