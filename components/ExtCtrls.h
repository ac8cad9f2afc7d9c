#pragma once
// The timer. Writing the value it already has changes nothing; a start
// brings the first tick one interval later; a new interval on a running
// timer restarts the count at once.

#include "components/Controls.h"

class QTimer;

class TTimer : public TComponent {
public:
    TTimer(TComponent* owner, QString name);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);

    TNotifyEvent OnTimer;

private:
    void Restart();
    QTimer* timer_;
    bool enabled_ = true;
    int interval_ = 1000;
};
