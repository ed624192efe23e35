#pragma once

#include "objects.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace platform {

// A button of the window, as the delegate holds it. The handle never owns the widget: the
// window does, and the handle only stops pointing at it once the window has gone.
class QtButton : public Button {
public:
    explicit QtButton(QPushButton *button)
        : button_(button)
    {
    }
    QPushButton *button() const { return button_; }

private:
    QPointer<QPushButton> button_;
};

// A window of the application, as the delegate holds it; it does not own the window either.
class QtWindow : public Window {
public:
    explicit QtWindow(QWidget *window)
        : window_(window)
    {
    }
    QWidget *window() const { return window_; }

private:
    QPointer<QWidget> window_;
};

} // namespace platform
