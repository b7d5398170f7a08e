#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace qv {

/// Runs the action once a window of that name has been shown and become active, from the event loop that
/// shows it: the way to answer a modal dialog or box that a call under test opens.
class TWhenShown : public QObject {
public:
    TWhenShown(const char* objectName, std::function<void(QWidget*)> action)
        : objectName_(QLatin1String(objectName)), action_(std::move(action))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget != nullptr && widget->isWindow() &&
            widget->objectName() == objectName_ && action_) {
            QTimer::singleShot(0, this, [this, widget] {
                const auto action = std::exchange(action_, {});
                EXPECT_TRUE(QTest::qWaitForWindowActive(widget));
                action(widget);
            });
        }
        return false;
    }

    bool Ran() const { return !action_; }

private:
    QString objectName_;
    std::function<void(QWidget*)> action_;
};

}  // namespace qv
