#include "shell/FrameSpring.h"

#include <QLayout>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace {

constexpr int durationMs = 300;

} // namespace

void FrameSpring::play(QSize from)
{
    finish();
    QWidget* window = m_window;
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
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void FrameSpring::finish()
{
    // Stopping at the end value runs the end step; the animation then deletes itself.
    if (QPropertyAnimation* animation = m_animation.data()) {
        m_animation.clear();
        animation->setCurrentTime(animation->duration());
    }
}

QSize FrameSpring::finalSize() const
{
    if (m_animation)
        return m_animation->endValue().toSize();
    return m_window ? m_window->size() : QSize();
}
