#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QMouseEvent;
class QWidget;

// Hands every right mouse press over `target` (the widget and everything inside it) to a
// callback and passes it on to nobody: neither the press nor its release nor the context menu
// it would open reach the widgets. Other mouse events are left alone. It lives as long as
// the target.
class RightClickView : public QObject
{
public:
    using Callback = std::function<void(QMouseEvent* event)>;
    RightClickView(QWidget* target, Callback onRightMouseDown);
    ~RightClickView() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOver(QObject* watched) const;
    QPointer<QWidget> m_target;
    Callback m_onRightMouseDown;
};
