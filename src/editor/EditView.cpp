#include "editor/EditView.h"

#include "editor/ActionTextEdit.h"
#include "editor/BraceHighlighter.h"
#include "editor/CommandInsertion.h"
#include "editor/ShortKeyField.h"
#include "platform/Log.h"
#include "shell/KeyboardFocusScope.h"
#include "shell/SceneId.h"
#include "shell/WindowHelpers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextCursor>
#include <QVBoxLayout>
#include <limits>

namespace {

// The fields draw a thin gray outline of their own, focused or not: no focus ring.
const char* const fieldStyle = "QLineEdit, QTextEdit { border: 1px solid gray; "
                               "border-radius: 2px; }";

// Plain text is set because a label otherwise guesses the format and could read a text as markup.
QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A label above its field, 2 points apart, aligned at the leading edge.
QWidget* fieldRow(const QString& label, QWidget* field, QWidget* parent)
{
    // Adding the field to the row's layout makes the row its parent, so the parent it was created
    // with no longer owns it.
    auto* row = new QWidget(parent);
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(plainLabel(label, row), 0, Qt::AlignLeft);
    layout->addWidget(field);
    return row;
}

QLineEdit* lineField(const QString& placeholder, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(placeholder);
    // A field holds whatever the button holds: Qt would cut it at 32,767 characters.
    field->setMaxLength(std::numeric_limits<int>::max());
    return field;
}

// The layout has no parent yet; the addLayout() call it is passed to takes ownership.
QHBoxLayout* sideBySide(QWidget* left, QWidget* right)
{
    auto* layout = new QHBoxLayout;
    layout->addWidget(left);
    layout->addWidget(right);
    return layout;
}

} // namespace

EditView::EditView(Info& info, QWidget* parent) : QWidget(parent), m_info(info)
{
    setWindowTitle(SceneId::editor);
    setStyleSheet(QString::fromLatin1(fieldStyle));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(buildSidebar());
    splitter->addWidget(buildDetailPane());
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 500});

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

QWidget* EditView::buildSidebar()
{
    m_catalogue = new QListWidget(this);
    m_catalogue->setSelectionMode(QAbstractItemView::SingleSelection);
    m_catalogue->setMinimumWidth(150);
    m_catalogue->setMaximumWidth(400);
    m_catalogue->setContextMenuPolicy(Qt::NoContextMenu);
    // A narrow sidebar shortens the long names rather than scrolling sideways.
    m_catalogue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_catalogue->setTextElideMode(Qt::ElideRight);
    // Row i of the list shows funcList[i], and the double-click relies on that. So funcList must
    // be filled before the editor is built, and sorting either of the two alone would insert the
    // wrong command.
    for (const FuncData& entry : std::as_const(funcList)) {
        auto* item = new QListWidgetItem(entry.name, m_catalogue);
        item->setToolTip(entry.desc);
    }
    connect(m_catalogue, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int row = m_catalogue->row(item);
        // funcList is a global that can change after the rows were made, hence the range check.
        if (row >= 0 && row < funcList.size())
            insertFunc(funcList[row]);
    });
    return m_catalogue;
}

QWidget* EditView::buildDetailPane()
{
    auto* pane = new QWidget(this);
    m_nameField = lineField(QStringLiteral("Button name"), pane);
    m_hintField = lineField(QStringLiteral("Button hint"), pane);
    m_textShortcutField = lineField(QStringLiteral("Text shortcut"), pane);
    m_shortKeyField = new ShortKeyField(pane);
    m_actionText = new ActionTextEdit(pane);
    m_actionText->setMinimumSize(300, 200);
    // The highlighter belongs to the document it is given and is deleted with it, so no pointer is
    // kept.
    new BraceHighlighter(m_actionText->document(), BraceHighlighter::defaultBracketColors(),
                         BraceHighlighter::defaultErrorColor());

    // The action text is one point larger than a text field's font.
    QFont font = m_nameField->font();
    font.setPointSizeF(font.pointSizeF() + 1);
    m_actionText->setFont(font);

    m_helpButton = wideLabel(QStringLiteral("Help"), pane);
    m_closeButton = wideLabel(QStringLiteral("Close"), pane);
    m_helpButton->setAutoDefault(false);
    m_closeButton->setAutoDefault(false);
    connect(m_helpButton, &QPushButton::clicked, this, &EditView::showHelp);
    connect(m_closeButton, &QPushButton::clicked, this, &EditView::closeAndSave);

    connect(m_nameField, &QLineEdit::textChanged, this, &EditView::updateCloseEnabled);
    // The caption copy hangs on key releases rather than on textChanged, which also fires when the
    // button's name is loaded into the field.
    m_nameField->installEventFilter(this);
    connect(m_shortKeyField, &ShortKeyField::tabPressed, this,
            [this] { m_actionText->setFocus(Qt::TabFocusReason); });
    // The signal comes only with a change, so the state for the still empty name is set here:
    // Close starts disabled.
    updateCloseEnabled();

    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(sideBySide(fieldRow(QStringLiteral("Name:"), m_nameField, pane),
                                 fieldRow(QStringLiteral("Hint:"), m_hintField, pane)));
    layout->addLayout(
        sideBySide(fieldRow(QStringLiteral("Text shortcut:"), m_textShortcutField, pane),
                   fieldRow(QStringLiteral("Keyboard shortcut:"), m_shortKeyField, pane)));
    // The stretch of 1 gives the extra height to the action text.
    layout->addWidget(fieldRow(QStringLiteral("Button Action:"), m_actionText, pane), 1);
    layout->addLayout(sideBySide(m_helpButton, m_closeButton));
    layout->addSpacing(4);
    return pane;
}

void EditView::updateCloseEnabled()
{
    // A name of blanks only counts as empty. The trimming is for this test alone; the name is
    // stored as typed.
    m_closeButton->setEnabled(!m_nameField->text().trimmed().isEmpty());
}

bool EditView::eventFilter(QObject* watched, QEvent* event)
{
    // The main window's caption follows the typing.
    if (watched == m_nameField && event->type() == QEvent::KeyRelease)
        copyCaptionToButton();
    // The event is only watched, not consumed, so the name field still handles the key itself.
    return QWidget::eventFilter(watched, event);
}

void EditView::showHelp()
{
    logLine(QStringLiteral("Help"));
    openUserManual();
}

void EditView::insertFunc(const FuncData& entry)
{
    const OpenEntry open = openEntryOf(entry.text);
    QString chosen;
    if (open == OpenEntry::Application || open == OpenEntry::File || open == OpenEntry::Folder)
        chosen = choosePath(openPanelFor(open), findWindow(SceneId::editor));
    const CommandInsertion insertion = commandInsertion(entry.text, chosen);

    QTextCursor cursor = m_actionText->textCursor();
    const int start = cursor.selectionStart();
    cursor.insertText(insertion.text);
    cursor.setPosition(int(start + insertion.selectionStart));
    if (insertion.selectionLength > 0)
        cursor.setPosition(int(start + insertion.selectionStart + insertion.selectionLength),
                           QTextCursor::KeepAnchor);
    m_actionText->setTextCursor(cursor);
    m_actionText->setFocus(Qt::OtherFocusReason);
}
