#include "platform/qt/QtDialogs.h"

#include "platform/DialogFocus.h"
#include "platform/InputBlock.h"
#include "platform/qt/AlertBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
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

// An alert floats above the program's windows. The window manager shows the program's name, not
// the executable's. Only the native window carries it: the widget keeps no title, so a look-up
// of the main window by its title never finds an alert.
void prepare(AlertBox& box)
{
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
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
    AlertBox box(AlertBox::Icon::Warning, message, information);
    prepare(box);
    box.setEscapeButton(box.addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole));
    run(box);
}

int QtDialogs::choose(const QString& message, const QString& information,
                      const QStringList& buttons, int cancelButton)
{
    AlertBox box(AlertBox::Icon::Information, message, information);
    prepare(box);
    QList<QAbstractButton*> added;
    for (const QString& b : buttons)
        added.append(box.addButton(plain(b), QDialogButtonBox::ActionRole));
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
    AlertBox box(AlertBox::Icon::Warning, title, QString());
    prepare(box);
    QAbstractButton* action = box.addButton(plain(actionLabel), QDialogButtonBox::DestructiveRole);
    box.setEscapeButton(box.addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole));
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
