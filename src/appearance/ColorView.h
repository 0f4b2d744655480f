#pragma once

#include "shell/MenuModel.h"

#include <QWidget>

class ColorPicker;
class ExampleButton;
class FavoritesList;
class Info;
struct ButtonData;

// "Button Color": the text and background colour of button `editButton` of group `editGroup`.
// Every change is written into the button at once, so the main window shows it; "OK" keeps it,
// "Cancel" and every other way of closing give the button back the pair it had at the opening.
// Closing always clears `disableMain`. The favourites belong to the settings and are never
// undone. When the groups are replaced or reshaped while the window is open, it no longer
// writes into the button, nor reverts it.
class ColorView : public QWidget
{
    Q_OBJECT
public:
    explicit ColorView(Info& info, QWidget* parent = nullptr);
    ~ColorView() override;

    qint64 textColor() const { return m_textColor; }
    qint64 backColor() const { return m_backColor; }
    bool saveChanges() const { return m_saveChanges; }

    // The pair being edited; each change goes into the button at once.
    void setTextColor(qint64 number);
    void setBackColor(qint64 number);
    void setToDefault();
    // "OK" with true, "Cancel" with false.
    void closeWindow(bool save);

    void addFavorite();
    void applyFavorite(int row);
    void deleteFavorite(int row);
    // The right-click menu of a favourite: "Delete" and "Cancel", each with its second line.
    MenuModel favoriteMenu(int row);

    ColorPicker* textPicker() const { return m_textPicker; }
    ColorPicker* backPicker() const { return m_backPicker; }
    ExampleButton* exampleButton() const { return m_example; }
    FavoritesList* favoritesList() const { return m_favorites; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void onAppear();
    void onDisappear();
    // The edited button, or nullptr when it does not exist or the groups changed under us.
    const ButtonData* editedButton() const;
    void writeTextColor(qint64 number);
    void writeBackColor(qint64 number);
    void showPair();
    QWidget* buttonsColumn();
    QWidget* favoritesColumn();

    Info& m_info;
    qint64 m_textColor = 16;
    qint64 m_backColor = 15;
    qint64 m_saveTextColor = 16;
    qint64 m_saveBackColor = 15;
    bool m_saveChanges = false;
    quint64 m_generation = 0;
    bool m_appeared = false;
    bool m_disappeared = false;
    ColorPicker* m_textPicker = nullptr;
    ColorPicker* m_backPicker = nullptr;
    ExampleButton* m_example = nullptr;
    FavoritesList* m_favorites = nullptr;
};
