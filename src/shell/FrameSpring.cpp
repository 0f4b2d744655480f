#include "shell/FrameSpring.h"

#include <QLayout>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace {

const char springName[] = "zembraneFrameSpring";
constexpr int durationMs = 300;

QPropertyAnimation* spring(const QWidget* window)
{
    return window ? window->findChild<QPropertyAnimation*>(QLatin1String(springName),
                                                           Qt::FindDirectChildrenOnly)
                  : nullptr;
}

} // namespace

void FrameSpring::play(QWidget* window, QSize from)
{
    finish(window);
    if (!window || !window->isVisible() || from.isEmpty() || from == window->size())
        return;
    const QSize to = window->size();
    QLayout* layout = window->layout();
    const QLayout::SizeConstraint constraint =
        layout ? layout->sizeConstraint() : QLayout::SetDefaultConstraint;
    const QSize minimum = window->minimumSize();
    const QSize maximum = window->maximumSize();
    // The layout would hold the window at its final size: it takes over again at the end.
    if (layout)
        layout->setSizeConstraint(QLayout::SetNoConstraint);
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    auto* animation = new QPropertyAnimation(window, "size", window);
    animation->setObjectName(QLatin1String(springName));
    animation->setDuration(durationMs);
    // A little past the end and back, as a spring with some damping does.
    animation->setEasingCurve(QEasingCurve::OutBack);
    animation->setStartValue(from);
    animation->setEndValue(to);
    QPointer<QLayout> guard(layout);
    QObject::connect(animation, &QAbstractAnimation::finished, window,
                     [window, guard, constraint, minimum, maximum, to] {
                         window->setMinimumSize(minimum);
                         window->setMaximumSize(maximum);
                         window->resize(to);
                         if (guard) {
                             guard->setSizeConstraint(constraint);
                             guard->activate();
                         }
                     });
    window->resize(from);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void FrameSpring::finish(QWidget* window)
{
    if (QPropertyAnimation* animation = spring(window)) {
        // Stopping at the end value runs the end step; the animation then deletes itself.
        animation->setCurrentTime(animation->duration());
        animation->setObjectName(QString());
    }
}

bool FrameSpring::playing(const QWidget* window)
{
    return spring(window) != nullptr;
}

QSize FrameSpring::finalSize(const QWidget* window)
{
    if (const QPropertyAnimation* animation = spring(window))
        return animation->endValue().toSize();
    return window ? window->size() : QSize();
}
