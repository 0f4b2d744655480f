#pragma once

#include "search/ButtonSearch.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

class Info;
class KeyboardFocusScope;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

// The window "Button Search": finds buttons of every group by a piece of their caption or
// text, and shows the chosen one: the main window switches to its group and the button blinks
// (its two colours exchanged ten times, as view state). The window takes the keyboard while it
// is open, so the user can type a search, and hands it back when it closes. It saves nothing.
class SearchView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int blinkDelayMs = 200;
    static constexpr int blinkIntervalMs = 250;
    static constexpr int blinkTicks = 10;

    explicit SearchView(Info& info, QWidget* parent = nullptr);
    ~SearchView() override;

    void search();
    // A key was released in the search field (not an auto-repeat).
    void searchOnKeyUp();
    void clearSearch();
    void selectResult(int index);
    void showSelected();
    void startBlinking(int group, int button);
    void blinkTick();
    void stopBlinking();
    void closeSearch();

    const QList<SearchResults>& results() const { return m_results; }
    int selectedIndex() const { return m_selectedIndex; }
    bool isBlinking() const { return m_blinkTimer.isActive(); }
    int blinkCount() const { return m_blinkCount; }

    QLineEdit* searchField() const { return m_field; }
    QToolButton* clearButton() const { return m_clear; }
    QLabel* resultsLabel() const { return m_count; }
    QTreeWidget* resultList() const { return m_list; }
    QPushButton* showButton() const { return m_show; }
    QPushButton* closeButton() const { return m_close; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setResults(const QList<SearchResults>& results);
    void groupsChanged();
    // The blinking button moved or went: the groups changed since the blink began.
    bool blinkTargetGone() const;
    void fillList();
    void refreshControls();
    void activateSearchWindow();
    void clearShownButton();

    Info& m_info;
    QLineEdit* m_field = nullptr;
    QToolButton* m_clear = nullptr;
    QLabel* m_count = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_show = nullptr;
    QPushButton* m_close = nullptr;

    QList<SearchResults> m_results;
    QString m_lastSearch; // the text the results were searched for
    quint64 m_resultsGeneration = 0;
    int m_selectedIndex = -1;
    int m_blinkCount = 0;
    SearchResults m_blinking;
    quint64 m_blinkGeneration = 0;
    QTimer m_blinkTimer; // runs exactly while the button blinks

    std::unique_ptr<KeyboardFocusScope> m_focus;
    bool m_appeared = false;
};
