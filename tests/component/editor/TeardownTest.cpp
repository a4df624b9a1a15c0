// The teardown of a component that nothing aggregates: at once on the GUI thread, handed to the GUI
// thread from any other one with a bounded wait, and never under the event loop of a dialog that
// is still returning to the code that opened it. The wait runs on a clock the test drives.
#include "CMarshallDispatcher.h"
#include "ComponentFixture.h"
#include "PlugInRegistry.h"
#include "TeardownLatch.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace componenttest;

namespace {

// Time passes only when a wait is told to time out; otherwise a wait ends when it is woken.
class TestClock : public TeardownClock {
public:
    std::int64_t nowMs() override { return m_now.load(); }
    bool wait(QWaitCondition& condition, QMutex& mutex, std::int64_t ms) override {
        {
            QMutexLocker lock(&m_askedLock);
            m_asked.push_back(ms);
        }
        if (!timeOut && condition.wait(&mutex, QDeadlineTimer(kSafetyMs)))
            return true;
        m_now += ms;
        return false;
    }
    std::vector<std::int64_t> asked() {
        QMutexLocker lock(&m_askedLock);
        return m_asked;
    }
    std::atomic<bool> timeOut{false};

private:
    static constexpr int kSafetyMs = 20000; // a fault, not a slow machine, runs into this
    std::atomic<std::int64_t> m_now{0};
    QMutex m_askedLock;
    std::vector<std::int64_t> m_asked;
};

class TeardownTest : public ComponentFixture {
protected:
    void SetUp() override {
        ComponentFixture::SetUp();
        if (!CMarshallDispatcher::instance())
            dispatcher = std::make_unique<CMarshallDispatcher>();
        adjustOptions = [this](CompIMPInitialise::Options& options) { options.teardownClock = clock; };
    }
    void TearDown() override {
        ComponentFixture::TearDown();
        dispatcher.reset();
    }

    // Releases the component's last reference on a thread of its own.
    void releaseOnWorker() {
        CompIMPInitialise* released = component;
        component = nullptr; // the fixture must not release it again
        worker = std::thread([this, released] {
            released->Release();
            workerDone = true;
        });
    }

    std::shared_ptr<TestClock> clock = std::make_shared<TestClock>();
    std::unique_ptr<CMarshallDispatcher> dispatcher;
    std::thread worker;
    std::atomic<bool> workerDone{false};
};

TEST_F(TeardownTest, OnTheGuiThreadTheComponentGoesAtOnce) {
    const K_GUID factory(0x5E1D0001, 0x1, 0x2, 3, 4, 5, 6, 7, 8, 9, 10);
    adjustOptions = [factory](CompIMPInitialise::Options& options) { options.plugInFactory = factory; };
    const int before = CompIMPInitialise::liveComponents();
    makeComponent();
    ASSERT_EQ(connect(), 0);
    EXPECT_EQ(CompIMPInitialise::liveComponents(), before + 1);
    EXPECT_EQ(PlugInRegistry::instanceCount(factory), 1);
    EXPECT_EQ(component->AddRef(), 2u);
    EXPECT_EQ(component->Release(), 1u);

    EXPECT_EQ(component->Release(), 0u);
    component = nullptr;
    EXPECT_EQ(CompIMPInitialise::liveComponents(), before) << "gone without the event loop running";
    EXPECT_EQ(PlugInRegistry::instanceCount(factory), 0);
}

TEST_F(TeardownTest, FromAWorkerTheOpenDialogIsCancelledAndTheWaitEndsInTime) {
    const int before = CompIMPInitialise::liveComponents();
    makeComponent();
    ASSERT_EQ(connect(), 0);
    QDialog dialog;
    int liveWhenTheDialogReturned = -1;
    QTimer::singleShot(0, [this] { releaseOnWorker(); });
    QTimer::singleShot(15000, &dialog, [&dialog] { dialog.done(42); }); // only if the cancel fails
    const int result = dialog.exec();
    liveWhenTheDialogReturned = CompIMPInitialise::liveComponents();

    EXPECT_EQ(result, QDialog::Rejected) << "cancelled by the teardown";
    EXPECT_EQ(liveWhenTheDialogReturned, before + 1) << "not before the dialog's loop has returned";
    EXPECT_TRUE(waitUntil([this] { return workerDone.load(); }));
    worker.join();
    EXPECT_EQ(CompIMPInitialise::liveComponents(), before);
    const std::vector<std::int64_t> asked = clock->asked();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), CompIMPInitialise::kTeardownWaitMs);
    EXPECT_EQ(clock->nowMs(), 0) << "woken by the teardown, not by the time limit";
}

TEST_F(TeardownTest, AWorkerWaitsAtMostFourSecondsForABusyGuiThread) {
    const int before = CompIMPInitialise::liveComponents();
    makeComponent();
    ASSERT_EQ(connect(), 0);
    clock->timeOut = true;
    CompIMPInitialise* released = component;
    releaseOnWorker();
    worker.join(); // the GUI thread runs no events meanwhile
    EXPECT_EQ(clock->nowMs(), CompIMPInitialise::kTeardownWaitMs);
    EXPECT_EQ(CompIMPInitialise::liveComponents(), before + 1);
    EXPECT_FALSE(released->tornDown());

    // The posted teardown still runs once the GUI thread gets to it.
    EXPECT_TRUE(waitUntil([before] { return CompIMPInitialise::liveComponents() == before; }));
}

TEST_F(TeardownTest, ReleasedInsideADialogsLoopItWaitsForTheLoopToReturn) {
    const int before = CompIMPInitialise::liveComponents();
    makeComponent();
    ASSERT_EQ(connect(), 0);
    QDialog outer;
    QDialog inner(&outer);
    int innerResult = -1;
    QTimer::singleShot(0, &outer, [&] {
        QTimer::singleShot(0, [this] {
            CompIMPInitialise* released = component;
            component = nullptr;
            released->Release();
        });
        innerResult = inner.exec();
        // Back in the outer dialog's code: the component must still be there.
        EXPECT_EQ(CompIMPInitialise::liveComponents(), before + 1);
    });
    QTimer::singleShot(15000, &outer, [&outer] { outer.done(42); });
    EXPECT_EQ(outer.exec(), QDialog::Rejected) << "both nested dialogs were cancelled";
    EXPECT_EQ(innerResult, QDialog::Rejected);
    EXPECT_EQ(CompIMPInitialise::liveComponents(), before + 1);
    EXPECT_TRUE(waitUntil([before] { return CompIMPInitialise::liveComponents() == before; }));
}

} // namespace
