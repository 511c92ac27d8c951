// A repeating timer.
#pragma once

#include <QObject>
#include <QTimer>

#include "platform/windows/events.h"

namespace platform {

// A repeating timer; its event runs inside Guarded.
class Timer : public QObject {
public:
    explicit Timer(QObject* parent, int interval_ms = 1000, bool enabled = true);
    void SetInterval(int interval_ms);
    int Interval() const { return timer_.interval(); }
    void SetEnabled(bool enabled);
    bool Enabled() const { return timer_.isActive(); }
    Event OnTimer;

private:
    QTimer timer_;
};

}  // namespace platform
