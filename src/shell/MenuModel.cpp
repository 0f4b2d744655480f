#include "shell/MenuModel.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTextDocument>
#include <QTimer>

namespace {

const char descriptionProperty[] = "zembraneMenuDescription";

QString plainToolTipText(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

QFont descriptionFont(const QFont& titleFont)
{
    QFont font = titleFont;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 0.85);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, font.pixelSize() * 85 / 100));
    return font;
}

// Where the two lines of an entry start within it, and what they leave free at its right for
// the submenu arrow.
int textLeft(int maxIconWidth)
{
    return qMax(maxIconWidth, 16) + 11;
}
int textLeft(const QStyleOptionMenuItem* item)
{
    return textLeft(item->maxIconWidth);
}
constexpr int textRightMargin = 20;
constexpr int dividerHeight = 9;
// The width of the two lines in an entry of that width.
int lineRoom(int entryWidth, int maxIconWidth)
{
    return entryWidth - 1 - textLeft(maxIconWidth) - textRightMargin;
}

// How wide a line of a menu entry may grow, so that a long name keeps the menu on the screen.
int longestLine(const QFont& font)
{
    return QFontMetrics(font).averageCharWidth() * 60;
}

// The menu's action that an option describes. While the menu paints, the option's rectangle is
// the entry's own; while it measures, the option carries only the entry's text.
enum class Lookup { ByRect, ByText };
const QAction* actionFor(const QStyleOptionMenuItem* item, const QWidget* widget, Lookup lookup)
{
    const auto* menu = qobject_cast<const QMenu*>(widget);
    if (!menu)
        return nullptr;
    if (lookup == Lookup::ByRect)
        return menu->actionAt(item->rect.center());
    const QString text = item->text.section(QLatin1Char('\t'), 0, 0);
    const QList<QAction*> actions = menu->actions();
    for (const QAction* a : actions) {
        if (!a->isSeparator() && a->text() == text)
            return a;
    }
    return nullptr;
}

// Draws an entry that carries a description as two lines: the title in the menu's font and the
// description below it, smaller. Everything else is the application style's own.
class DescriptionStyle : public QProxyStyle
{
public:
    // Based on the application style, whichever it is when the menu draws.
    DescriptionStyle() = default;

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type != CT_MenuItem || !item)
            return s;
        // A divider has room above and below its line, so that it shows also where it stands
        // first or last, on the menu's frame.
        if (item->menuItemType == QStyleOptionMenuItem::Separator) {
            s.setHeight(qMax(s.height(), dividerHeight));
            return s;
        }
        const QString description = menuDescription(actionFor(item, widget, Lookup::ByText));
        if (description.isEmpty())
            return s;
        // Both lines start after the icon column and end before the submenu arrow; a long
        // description is cut with an ellipsis (the tooltip shows it whole).
        const QFont small = descriptionFont(item->font);
        const int title = QFontMetrics(item->font)
                              .size(Qt::TextSingleLine | Qt::TextShowMnemonic,
                                    item->text.section(QLatin1Char('\t'), 0, 0))
                              .width();
        // The eliding measures glyphs a little wider than their advance at fractional sizes:
        // one character more keeps a line that fits from losing its end.
        const QFontMetrics smallMetrics(small);
        const int line =
            qMin(smallMetrics.horizontalAdvance(description) + smallMetrics.averageCharWidth(),
                 longestLine(item->font));
        s.setWidth(qMax(s.width(), textLeft(item) + qMax(title, line) + textRightMargin + 1));
        s.rheight() += smallMetrics.height();
        return s;
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        const QString description = element == CE_MenuItem && item
                                        ? menuDescription(actionFor(item, widget, Lookup::ByRect))
                                        : QString();
        if (description.isEmpty()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The style draws the background, the highlight and the submenu arrow; the two lines
        // are ours.
        QStyleOptionMenuItem bare = *item;
        bare.text.clear();
        QProxyStyle::drawControl(element, &bare, painter, widget);

        const bool enabled = item->state & State_Enabled;
        const bool selected = (item->state & State_Selected) && enabled;
        const QPalette::ColorGroup group = enabled ? QPalette::Normal : QPalette::Disabled;
        const QColor color =
            item->palette.color(group, selected ? QPalette::HighlightedText : QPalette::WindowText);
        const QFont small = descriptionFont(item->font);
        const QFontMetrics smallMetrics(small);
        const int left = item->rect.left() + textLeft(item);
        const int right = left + lineRoom(item->rect.width(), item->maxIconWidth);
        const int titleHeight = QFontMetrics(item->font).height();
        const int top =
            item->rect.top() + (item->rect.height() - titleHeight - smallMetrics.height()) / 2;

        painter->save();
        painter->setPen(color);
        painter->setFont(item->font);
        const QRect titleRect(left, top, right - left, titleHeight);
        painter->drawText(
            titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic | Qt::TextSingleLine,
            item->text.section(QLatin1Char('\t'), 0, 0));
        painter->setFont(small);
        QColor dim = color;
        if (!selected)
            dim.setAlphaF(dim.alphaF() * 0.7f);
        painter->setPen(dim);
        const QRect lineRect(left, titleRect.bottom() + 1, right - left, smallMetrics.height());
        painter->drawText(lineRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          smallMetrics.elidedText(description, Qt::ElideRight, lineRect.width()));
        painter->restore();
    }
};

QStyle* descriptionStyle()
{
    // One for the process; menus do not own the style they are given.
    static QPointer<QStyle> style;
    if (!style) {
        style = new DescriptionStyle;
        style->setParent(qApp);
    }
    return style;
}

void fill(QMenu* menu, const QList<MenuModel::Entry>& entries)
{
    menu->setStyle(descriptionStyle());
    menu->setToolTipsVisible(true);
    // A divider stands where the entries put it, also first in a menu.
    menu->setSeparatorsCollapsible(false);
    for (const MenuModel::Entry& entry : entries) {
        using Kind = MenuModel::Entry::Kind;
        if (entry.kind == Kind::Divider) {
            menu->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (entry.kind == Kind::Submenu) {
            QMenu* sub = new QMenu(menu);
            fill(sub, entry.submenu);
            action = sub->menuAction();
            menu->addAction(action);
        } else {
            action = menu->addAction(QString());
            if (entry.action) {
                // After the menu has closed: an action may open a modal dialog or rebuild the
                // window the menu belongs to.
                auto run = entry.action;
                QObject::connect(action, &QAction::triggered, qApp,
                                 [run] { QTimer::singleShot(0, qApp, run); });
            }
        }
        // A one-line entry holds a name of any length (a group's); the tooltip shows it whole.
        action->setText(menuActionText(
            entry.description.isEmpty()
                ? QFontMetrics(menu->font())
                      .elidedText(entry.title, Qt::ElideRight, longestLine(menu->font()))
                : entry.title));
        action->setIconVisibleInMenu(false);
        action->setEnabled(entry.enabled);
        action->setProperty(descriptionProperty, entry.description);
        action->setToolTip(
            plainToolTipText(entry.description.isEmpty() ? entry.title : entry.description));
    }
}

} // namespace

MenuModel& MenuModel::addEntry(const QString& title, const QString& description,
                               std::function<void()> action, bool enabled)
{
    Entry e;
    e.title = title;
    e.description = description;
    e.enabled = enabled;
    e.action = std::move(action);
    m_entries.append(std::move(e));
    return *this;
}

MenuModel& MenuModel::addSubmenu(const QString& title, const QString& description,
                                 const MenuModel& submenu, bool enabled)
{
    Entry e;
    e.kind = Entry::Kind::Submenu;
    e.title = title;
    e.description = description;
    e.enabled = enabled;
    e.submenu = submenu.m_entries;
    m_entries.append(std::move(e));
    return *this;
}

MenuModel& MenuModel::addDivider()
{
    Entry e;
    e.kind = Entry::Kind::Divider;
    m_entries.append(std::move(e));
    return *this;
}

const MenuModel::Entry* MenuModel::find(const QString& title) const
{
    for (const Entry& e : m_entries) {
        if (e.kind != Entry::Kind::Divider && e.title == title)
            return &e;
    }
    return nullptr;
}

QMenu* MenuModel::toMenu(QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    fill(menu, m_entries);
    return menu;
}

QString menuActionText(const QString& title)
{
    QString text = title;
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    // A tab would start a shortcut column.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

QString menuDescription(const QAction* action)
{
    return action ? action->property(descriptionProperty).toString() : QString();
}

bool menuDescriptionCut(const QMenu* menu, const QAction* action)
{
    const QString description = menuDescription(action);
    // The entries of these menus show no icons.
    const int room = lineRoom(menu->actionGeometry(const_cast<QAction*>(action)).width(), 0);
    return QFontMetrics(descriptionFont(menu->font()))
               .elidedText(description, Qt::ElideRight, room) != description;
}
