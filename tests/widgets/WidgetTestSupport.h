// The widgets' tests run against the real memory interface over the factory memory, with every
// write recorded, the desktop seam faked and the compiled-in image strips.
#pragma once

#include "CMarshallDispatcher.h"
#include "FakePlatformUi.h"
#include "MemIds.h"
#include "NS_LookupUtility.h"
#include "QtTestApp.h"
#include "TCacheServer.h"
#include "ToralIMemAPI.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace widgettest {

// A window that serves the image cache, as editor windows do.
class StripWindow : public QWidget, public TCacheServer {};

struct Write {
    int element, param, channel, value;
    unsigned flags;
    int post;
};

class RecordingMemAPI : public ToralIMemAPI {
public:
    int32_t MAPI_setIndParam(short element, short param, short channel, int value, unsigned flags,
                             EPostAction post) override {
        {
            QMutexLocker lock(&mWritesLock);
            mWrites.push_back({element, param, channel, value, flags, int(post)});
        }
        return ToralIMemAPI::MAPI_setIndParam(element, param, channel, value, flags, post);
    }
    std::vector<Write> writes() {
        QMutexLocker lock(&mWritesLock);
        return mWrites;
    }
    void clearWrites() {
        QMutexLocker lock(&mWritesLock);
        mWrites.clear();
    }
    int32_t MAPI_postParamChangeMIDImsg(short, short, short, int) override { return 0; }

protected:
    void initialSync() override {}

private:
    QMutex mWritesLock;
    std::vector<Write> mWrites;
};

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        NS_LookupUtility::AddRef();
        api = std::make_unique<RecordingMemAPI>();
        window = std::make_unique<QWidget>();
    }
    void TearDown() override {
        window.reset();
        QCoreApplication::sendPostedEvents();
        api.reset();
        QCoreApplication::sendPostedEvents();
        NS_LookupUtility::Release();
    }

    int read(int e, int p, int c) { return api->MAPI_getIndParam(e, p, c, false, nullptr); }
    void set(int e, int p, int c, int v) {
        api->MAPI_setIndParam(e, p, c, v, api->MAPI_dirtyAllFlags(nullptr), IMemAPI::eNoPostAction);
        api->clearWrites();
    }
    int undoDepth() { return api->undoStores().undoCount(); }
    // Fires a timer now (interval 0, one pass of the event loop) instead of waiting it out.
    static void fire(QTimer* timer) {
        ASSERT_NE(timer, nullptr);
        timer->start(0);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    bool shownIn(QWidget* w) const { return w->isVisibleTo(window.get()); }
    // Shows the window and binds every widget in it to channel; the writes of binding are dropped.
    void showAndBind(int channel) {
        window->show();
        api->MAPI_assignServer(window.get(), channel);
        QCoreApplication::sendPostedEvents();
        api->clearWrites();
    }

    CMarshallDispatcher dispatcher;
    FakePlatformUi platform;
    ScopedPlatformUi platformScope{&platform};
    std::unique_ptr<RecordingMemAPI> api;
    std::unique_ptr<QWidget> window;
};

} // namespace widgettest
