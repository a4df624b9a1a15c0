// A host over the virtual MIDI backend with one console port each way, and a component made with
// test preferences and test add-ons.
#pragma once

#include "ClientIUnknown.h"
#include "CompIMPInitialise.h"
#include "ComponentTestSupport.h"
#include "HostFixture.h"
#include "IPrefsQuery.h"
#include "QtTestApp.h"
#include "TVirtualMIDIPortAccessor.h"

#include <QDataStream>
#include <QMutex>
#include <QMutexLocker>

namespace componenttest {

class MapPrefs : public IPrefsQuery {
public:
    QVariant getProperty(int number) override {
        QMutexLocker lock(&m_lock);
        return m_values.value(number);
    }
    void setProperty(int number, const QVariant& value) override {
        QMutexLocker lock(&m_lock);
        m_values.insert(number, value);
    }
    QMap<int, QVariant> values() {
        QMutexLocker lock(&m_lock);
        return m_values;
    }
    void replaceValues(const QMap<int, QVariant>& values) {
        QMutexLocker lock(&m_lock);
        m_values = values;
    }
    // The editor file's preference record: the device number and the model where they are set, so
    // that a fixture's session saves and opens as an editor file.
    std::int32_t writeToStream(QDataStream& stream, int) override {
        QMap<int, QVariant> record;
        for (const int number : {0, 514})
            if (const QVariant value = getProperty(number); value.isValid())
                record.insert(number, QVariant(value.toInt()));
        stream << quint32(record.size());
        for (auto i = record.cbegin(); i != record.cend(); ++i)
            stream << qint32(i.key()) << i.value();
        return stream.status() == QDataStream::Ok ? 0 : kNotImplemented;
    }
    std::int32_t readFromStream(QDataStream& stream, int) override {
        quint32 count = 0;
        stream >> count;
        for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
            qint32 number = 0;
            QVariant value;
            stream >> number >> value;
            setProperty(number, value);
        }
        return stream.status() == QDataStream::Ok ? 0 : kNotImplemented;
    }

private:
    QMutex m_lock;
    QMap<int, QVariant> m_values;
};

class ComponentFixture : public hosttest::HostFixture {
protected:
    void SetUp() override {
        testApp();
        HostFixture::SetUp();
        useSystem({{"K9RX", "K9RX Port1"}}, {{"K9RX", "K9RX Port1"}});
        client = new DW2Host::ClientIUnknown(nullptr, IID_IUnknown(), false);
        accessor = std::make_unique<DW2Host::TVirtualMIDIPortAccessor>(client, client->portAccessor());
        client->setVirtualAccessor(accessor.get());
        accessor->updateSelectedPorts_Custom(nullptr, {0}, {0}, true, false, false, 0, 0);
    }
    void TearDown() override {
        // The host goes first: its push threads hold the component's filter by plain pointer.
        if (component)
            component->MPDisconnect();
        client->Release();
        client = nullptr;
        if (component)
            component->Release();
        component = nullptr;
        accessor.reset();
        HostFixture::TearDown();
    }

    // A component over the given add-ons (none: an empty registry) with fresh test preferences.
    CompIMPInitialise* makeComponent(std::vector<TestAddOn*> addOns = {}, bool withFactory = true) {
        CompIMPInitialise::Options options;
        options.makePreferences = [this] {
            prefs = new MapPrefs;
            return prefs;
        };
        options.fillRegistry = [addOns](AddOnArchiver& registry) {
            int i = 0;
            for (TestAddOn* addOn : addOns)
                registry.appendAddOn(addOn, addOn->clsid(), QStringLiteral("Test%1").arg(++i));
        };
        options.withoutMemAPIFactory = !withFactory;
        if (adjustOptions)
            adjustOptions(options);
        component = new CompIMPInitialise(nullptr, options);
        return component;
    }
    HRESULT connect() {
        std::uint32_t flags = 0xFF;
        return component->MPConnect(client, nullptr, DW2Host::kMPInitialiseDefault, 0, &flags);
    }

    DW2Host::ClientIUnknown* client = nullptr;
    std::unique_ptr<DW2Host::TVirtualMIDIPortAccessor> accessor;
    CompIMPInitialise* component = nullptr;
    MapPrefs* prefs = nullptr; // owned by the component
    // Changes what makeComponent hands the component.
    std::function<void(CompIMPInitialise::Options&)> adjustOptions;
};

} // namespace componenttest
