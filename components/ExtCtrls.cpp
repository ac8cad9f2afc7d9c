/*
 * Wraps a QTimer that forwards each tick to OnTimer through HandleEvent; SetEnabled and
 * SetInterval both go through Restart, which starts or stops it.
 */
#include "components/ExtCtrls.h"

#include "components/Application.h"

#include <QTimer>

TTimer::TTimer(TComponent* owner, QString name) : TComponent(owner, std::move(name)), timer_(new QTimer)
{
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setObjectName(Name());
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] {
        // Ticks still queued after disabling are dropped here.
        if (enabled_ && OnTimer) HandleEvent([this] { OnTimer(this); });
    });
    // With the defaults, enabled and 1000 ms, a new timer already runs.
    Restart();
}

TTimer::~TTimer() { delete timer_; }

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Restart();
}

void TTimer::SetInterval(int milliseconds)
{
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    Restart();
}

void TTimer::Restart()
{
    // A timer with no interval does not tick.
    if (enabled_ && interval_ > 0)
        timer_->start(interval_);
    else
        timer_->stop();
}
