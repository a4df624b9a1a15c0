// A host over virtual MIDI devices, with its port identities kept in a temporary settings file
// and a pacing clock that does not wait.
#pragma once

#include "ClientIUnknown.h"
#include "ComObject.h"
#include "HostInterfaces.h"
#include "HostTestSupport.h"
#include "MIDIClient.h"
#include "PacingClock.h"
#include "PortSettings.h"
#include "ProgramSettings.h"
#include "VirtualMidiSystem.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace hosttest {

using k9::platform::VirtualEndpointSpec;
using k9::platform::VirtualMidiSystem;

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settingsDir.isValid());
        const QString path = settingsPath();
        DW2Host::setPortSettingsFactory(
            [path] { return openSettingsFile(path); });
        clock = std::make_shared<FakePacingClock>();
        DW2Host::setPacingClock(clock);
    }
    void TearDown() override {
        DW2Host::m_client.reset();
        DW2Host::setPortSettingsFactory({});
        DW2Host::setPacingClock(nullptr);
    }

    // Installs a MIDI system with these sources and destinations as the process's client.
    VirtualMidiSystem& useSystem(std::vector<VirtualEndpointSpec> sources,
                                 std::vector<VirtualEndpointSpec> destinations) {
        system = std::make_shared<VirtualMidiSystem>(std::move(sources), std::move(destinations));
        DW2Host::m_client = system;
        return *system;
    }

    QString settingsPath() const { return settingsDir.filePath("ports.ini"); }

    QTemporaryDir settingsDir;
    std::shared_ptr<VirtualMidiSystem> system;
    std::shared_ptr<FakePacingClock> clock;
};

// Releases a COM-style object at the end of a scope.
template <class T> struct Released {
    T* p;
    Released(T* object) : p(object) {}
    Released(const Released&) = delete;
    Released& operator=(const Released&) = delete;
    ~Released() {
        if (p)
            p->Release();
    }
    T* operator->() const { return p; }
};

// An event filter that reads every event back from the queue and logs it. It is attached without
// a reference, so a test closes the input ports before it releases the filter.
class LoggingFilter : public ComObject<DW2Host::IMPEventFilter> {
public:
    LoggingFilter() : ComObject(nullptr, DW2Host::IID_IMPEventFilter()) {}
    HRESULT MPOnEvents(DW2Host::IMPEventQueue* queue, const DW2Host::tagMPQSTATUS* status) override {
        // Everything but the log entry comes first: a test that saw the entry sees the rest too.
        lastStatus = *status;
        if (onEvent)
            onEvent();
        std::uint32_t count = 0, more = 0;
        DW2Host::tagMPEVENT event;
        if (queue->MPQGetFirstEvent(&count, &event, &more, DW2Host::kMPAllKindsMask) == kS_OK && count == 1) {
            log.add(event);
            if (DW2Host::isLongKind(event.kind))
                std::free(event.data);
        }
        return kS_OK;
    }
    HRESULT MPGetSupportedTimeFormats(std::uint32_t*, std::uint32_t*, std::uint32_t*) override {
        return kS_OK;
    }
    HRESULT MPSetTimeFormat(std::uint32_t) override { return kS_OK; }

    EventLog log;
    DW2Host::tagMPQSTATUS lastStatus;
    std::function<void()> onEvent;
};

} // namespace hosttest
