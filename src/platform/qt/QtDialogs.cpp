#include "platform/qt/QtDialogs.h"

#include "platform/DialogFocus.h"
#include "platform/InputBlock.h"
#include "platform/qt/AlertText.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>
#include <limits>

namespace {

const QString programName = QStringLiteral("Zembrane");

// Button texts are the program's or the user's own: no mnemonics.
QString plain(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The box's own labels break lines between words only, so a long name or a path without a space
// would run past its edge: each text is shown in its label's place by an AlertText, which breaks
// such a word too. The labels stay, hidden, with the texts the box itself reads (its copy to the
// clipboard).
void showWrapping(QMessageBox& box)
{
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
        auto* label = box.findChild<QLabel*>(QLatin1String(name));
        if (!label || label->text().isEmpty() || !box.layout())
            continue;
        auto* text = new AlertText(label->text(), &box);
        text->setFont(label->font());
        text->setContentsMargins(label->contentsMargins());
        if (!box.layout()->replaceWidget(label, text)) {
            delete text;
            continue;
        }
        label->hide();
    }
}

void prepare(QMessageBox& box, QMessageBox::Icon icon, const QString& message,
             const QString& information)
{
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(icon);
    box.setText(message);
    box.setInformativeText(information);
    // The text format covers the message only; the information line may hold a group name or
    // a path that looks like markup.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
    showWrapping(box);
    // The window manager shows the program's name, not the executable's. Only the native
    // window carries it: the widget keeps no title, so a look-up of the main window by its
    // title never finds an alert.
    box.winId();
    if (QWindow* window = box.windowHandle())
        window->setTitle(programName);
}

} // namespace

QtDialogs::QtDialogs(DialogFocus& focus) : m_focus(focus) {}

int QtDialogs::run(QDialog& dialog)
{
    // Keys typed into the dialog are no triggers.
    InputBlock block;
    const std::unique_ptr<DialogFocus::Hold> focus = m_focus.take(&dialog);
    return dialog.exec();
}

void QtDialogs::alert(const QString& message, const QString& information)
{
    QMessageBox box;
    prepare(box, QMessageBox::Warning, message, information);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    run(box);
}

int QtDialogs::choose(const QString& message, const QString& information,
                      const QStringList& buttons, int cancelButton)
{
    QMessageBox box;
    prepare(box, QMessageBox::Information, message, information);
    QList<QAbstractButton*> added;
    for (const QString& b : buttons)
        added.append(box.addButton(plain(b), QMessageBox::ActionRole));
    // Escape and the title bar's close answer as the cancel button does.
    if (cancelButton >= 0 && cancelButton < added.size())
        box.setEscapeButton(added.at(cancelButton));
    run(box);
    return static_cast<int>(added.indexOf(box.clickedButton()));
}

std::optional<QString> QtDialogs::askText(const TextPrompt& prompt)
{
    QDialog dialog;
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.setWindowTitle(prompt.windowTitle);
    auto* layout = new QVBoxLayout(&dialog);
    auto* message = new QLabel(prompt.message);
    message->setTextFormat(Qt::PlainText);
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    layout->addWidget(message);
    if (!prompt.information.isEmpty()) {
        auto* information = new QLabel(prompt.information);
        information->setTextFormat(Qt::PlainText);
        information->setWordWrap(true);
        layout->addWidget(information);
    }
    auto* field = new QLineEdit;
    // No limit of Qt's (32,767 characters) cuts a proposed text or an answer.
    field->setMaxLength(std::numeric_limits<int>::max());
    field->setText(prompt.defaultText);
    field->setPlaceholderText(prompt.placeholder);
    field->setMinimumWidth(260);
    layout->addWidget(field);
    auto* box = new QDialogButtonBox;
    QPushButton* accept = box->addButton(plain(prompt.acceptLabel), QDialogButtonBox::AcceptRole);
    box->addButton(plain(prompt.cancelLabel), QDialogButtonBox::RejectRole);
    accept->setDefault(true);
    if (prompt.requireText) {
        const auto update = [accept](const QString& text) {
            accept->setEnabled(!text.trimmed().isEmpty());
        };
        update(field->text());
        QObject::connect(field, &QLineEdit::textChanged, accept, update);
    }
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(box);
    field->setFocus();
    if (run(dialog) != QDialog::Accepted)
        return std::nullopt;
    return field->text();
}

bool QtDialogs::confirm(const QString& title, const QString& actionLabel)
{
    QMessageBox box;
    prepare(box, QMessageBox::Warning, title, QString());
    QAbstractButton* action = box.addButton(plain(actionLabel), QMessageBox::DestructiveRole);
    box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    run(box);
    return box.clickedButton() == action;
}

std::optional<QString> QtDialogs::savePath(const QString& title, const QString& proposedName,
                                           const QString& startFolder)
{
    QFileDialog dialog(nullptr, title, startFolder);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!proposedName.isEmpty())
        dialog.selectFile(startFolder.isEmpty() ? proposedName
                                                : QDir(startFolder).filePath(proposedName));
    if (run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::openPath(const QString& title, const QString& startFolder)
{
    QFileDialog dialog(nullptr, title, startFolder);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::openItem(const OpenPanel& panel)
{
    QFileDialog dialog(nullptr, panel.title, panel.startFolder);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (panel.folders && !panel.files) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!panel.nameFilters.isEmpty())
        dialog.setNameFilters(panel.nameFilters);
    if (run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
