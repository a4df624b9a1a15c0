// A memory interface associated with a recording port and preferences, on the GUI thread of the
// shared test application; the protocol tests derive their fixtures from it.
#pragma once

#include "CMarshallDispatcher.h"
#include "ProtocolTestSupport.h"
#include "QtTestApp.h"

#include <QByteArray>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace prototest {

template <class Api> class AssociatedMemAPITest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        api = std::make_unique<Api>();
        beforeAssociate();
        api->MAPI_associate(&port, &prefs, 0, nullptr);
        if (startOnline)
            api->MAPI_setOnline(3);
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents();
        api.reset();
        QCoreApplication::sendPostedEvents();
    }
    // What a fixture sets on the interface before it meets its port.
    virtual void beforeAssociate() {}
    void feed(const QByteArray& m) { api->MAPI_readMIDI(m.constData(), m.size(), false, false); }

    bool startOnline = true;
    CMarshallDispatcher dispatcher;
    RecordingPort port;
    MapPrefs prefs;
    std::unique_ptr<Api> api;
};

} // namespace prototest
