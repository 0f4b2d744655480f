#include "settings/AboutView.h"

#include "BuildSettings.h"
#include "platform/Services.h"
#include "shell/SceneId.h"
#include "shell/Scenes.h"
#include "shell/WindowHelpers.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The program's picture: a key cap with a "Z", drawn at 128 points.
QPixmap picture()
{
    // The outline is 6 wide and centred on the rectangle's edge, so it covers 5 to 123 of the 128
    // and is not clipped.
    QPixmap pm(128, 128);
    // A new pixmap's contents are undefined; without this fill the corners outside the key could
    // show garbage.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(50, 50, 60), 6));
    p.setBrush(QColor(236, 238, 242));
    p.drawRoundedRect(QRectF(8, 8, 112, 112), 22, 22);
    QFont font = p.font();
    font.setPixelSize(72);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(40, 90, 170));
    p.drawText(QRectF(8, 8, 112, 112), Qt::AlignCenter, QStringLiteral("Z"));
    return pm;
}

QLabel* textLine(const QString& text, int pointSize, QFont::Weight weight)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    // The version line passes 0 and Normal, so it skips this block and keeps the label's default
    // font; the other lines change a copy of that font and so keep its family.
    if (pointSize > 0 || weight != QFont::Normal) {
        QFont font = label->font();
        if (pointSize > 0)
            font.setPointSize(pointSize);
        font.setWeight(weight);
        label->setFont(font);
    }
    return label;
}

} // namespace

QString AboutView::websiteAddress()
{
    return QStringLiteral("https://") + QString::fromUtf8(BuildSettings::websiteHost);
}

AboutView::AboutView(QWidget* parent) : QWidget(parent)
{
    auto* stack = new QVBoxLayout(this);
    stack->setSpacing(10);
    stack->setContentsMargins(20, 20, 20, 20);
    setMinimumSize(250, 200);

    auto* image = new QLabel;
    image->setPixmap(picture().scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    image->setAlignment(Qt::AlignCenter);
    stack->addWidget(image);

    stack->addWidget(textLine(QStringLiteral("Zembrane Mac"), 20, QFont::Bold));

    auto* link = new QPushButton(QString::fromUtf8(BuildSettings::websiteHost));
    link->setObjectName(QStringLiteral("websiteLink"));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("color: palette(link); text-decoration: underline;"));
    connect(link, &QPushButton::clicked, this, [] {
        if (services().opener)
            services().opener->openUrl(QUrl(websiteAddress()));
    });
    stack->addWidget(link, 0, Qt::AlignHCenter);

    stack->addWidget(
        textLine(QStringLiteral("Version ") + QString::fromUtf8(BuildSettings::versionText), 0,
                 QFont::Normal));

    auto* notice = new QVBoxLayout;
    notice->setSpacing(2); // the second line sits 8 points closer than the stack's spacing
    notice->addWidget(
        textLine(QStringLiteral("Copyright \u00a9 the Zembrane developers."), 10, QFont::Thin));
    notice->addWidget(
        textLine(QStringLiteral("Free to use; no warranty of any kind."), 10, QFont::Thin));
    stack->addLayout(notice);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, [] { dismissWindow(SceneId::about); });
    stack->addWidget(ok, 0, Qt::AlignHCenter);
}

void AboutView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    removeTitlebarButtons(SceneId::about);
}
