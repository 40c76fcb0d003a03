/*
 * Drives VirtualClock by hand: advance moves monotonic time forward and fires timers and delayed
 * actions in time order. A stopped timer or an action whose context object was destroyed does not
 * run, and a wait inside a handler moves the clock on without running anything out of order.
 */
#include "platform/testing/VirtualClock.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using tulipax::Timer;
using tulipax::VirtualClock;

TEST(VirtualClock, FiresTimersAndDelayedActionsInTimeOrder) {
    VirtualClock clock;
    QObject owner;
    QStringList order;
    Timer* every300 = clock.createTimer(&owner);
    every300->setInterval(300);
    QObject::connect(every300, &Timer::timeout, &owner,
                     [&] { order << QStringLiteral("t%1").arg(clock.monotonicMsecs()); });
    every300->start();
    clock.callLater(450, &owner, [&] { order << QStringLiteral("a450"); });
    clock.callLater(100, &owner, [&] { order << QStringLiteral("a100"); });

    clock.advance(1000);

    // Traced: a100 at 100, ticks at 300, 600 and 900, a450 between; the next tick at 1200 lies
    // past the 1000 ms advance.
    EXPECT_EQ(order, (QStringList{"a100", "t300", "a450", "t600", "t900"}));
    EXPECT_EQ(clock.monotonicMsecs(), 1000);
}

TEST(VirtualClock, StoppedTimerAndDeadContextNeverFire) {
    VirtualClock clock;
    QObject owner;
    int fired = 0;
    Timer* once = clock.createTimer(&owner);
    once->setSingleShot(true);
    QObject::connect(once, &Timer::timeout, &owner, [&] { ++fired; });
    once->start(50);
    // The single-shot timer fires once within the 100 ms and then goes inactive.
    clock.advance(100);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(once->isActive());

    once->start(50);
    once->stop();
    auto context = std::make_unique<QObject>();
    clock.callLater(10, context.get(), [&] { ++fired; });
    // Destroying the context cancels its pending action, so fired stays 1.
    context.reset();
    clock.advance(100);
    EXPECT_EQ(fired, 1);
}

TEST(VirtualClock, NestedResponsiveWaitKeepsTimeMonotonic) {
    VirtualClock clock;
    QObject owner;
    QList<qint64> seen;
    clock.callLater(10, &owner, [&] {
        clock.waitResponsive(2000); // a handler that pauses, as the close sequence does
        seen << clock.monotonicMsecs();
    });
    clock.callLater(500, &owner, [&] { seen << clock.monotonicMsecs(); });
    clock.advance(100);
    // The action at 10 waits 2000 ms, during which the action at 500 runs and records 500; the
    // outer one then records 2010, past the 100 ms advance.
    EXPECT_EQ(seen, (QList<qint64>{500, 2010}));
    clock.sleepWorker(17000);
    // sleepWorker adds its 17000 ms to 2010, and each sleep length is recorded in workerSleeps.
    EXPECT_EQ(clock.monotonicMsecs(), 19010);
    EXPECT_EQ(clock.workerSleeps(), QList<int>{17000});
}
