// A memory interface online to the simulated console over the virtual MIDI backend, with client
// services that hand out the block codec and a Re-Synchronize editor stand-in, and a progress
// handler that records what a synchronisation reports.
#pragma once

#include "CMarshallDispatcher.h"
#include "CodecStandIn.h"
#include "IClientServices.h"
#include "IMPClientProgressHandler.h"
#include "MemAPILibraries.h"
#include "PreferenceIds.h"
#include "ProtocolTestSupport.h"
#include "QtTestApp.h"
#include "SimulatedLink.h"
#include "SyncTables.h"
#include "TLibData.h"
#include "ToralIMemAPI.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace synctest {

using k9::console::SimulatedConsole;
using k9::console::SimulatedLink;

struct Report {
    int value, maximum;
    QString text;
};

class RecordingHandler : public IMPClientProgressHandler {
public:
    std::int32_t MPProgress(IUnknown*, int value, int maximum, const unsigned short* text) override {
        QMutexLocker lock(&mLock);
        mReports.push_back({value, maximum, QString::fromUtf16(reinterpret_cast<const char16_t*>(text))});
        if (onProgress)
            onProgress(value, maximum);
        return 0;
    }
    std::int32_t MPAbort(IUnknown*, int code) override {
        QMutexLocker lock(&mLock);
        mAborts << code;
        if (abortVariable)
            *abortVariable = code;
        return 0;
    }
    std::vector<Report> reports() {
        QMutexLocker lock(&mLock);
        return mReports;
    }
    QList<int> aborts() {
        QMutexLocker lock(&mLock);
        return mAborts;
    }
    QStringList texts() {
        QStringList out;
        for (const Report& r : reports())
            out << r.text;
        return out;
    }
    QString lastText() {
        const auto all = reports();
        return all.empty() ? QString() : all.back().text;
    }
    int* abortVariable = nullptr;
    std::function<void(int, int)> onProgress;

private:
    QMutex mLock;
    std::vector<Report> mReports;
    QList<int> mAborts;
};

// The window server: the codec on request, and a Re-Synchronize editor that runs the partial
// synchronisation it is given.
class SyncClientServices : public IClientServices {
public:
    std::int32_t CS_openEditor(const QUuid& clsid, int subId, QWidget** window, const QRect*, bool) override {
        opened.append(qMakePair(clsid, subId));
        if (refuseOpen)
            return kE_FAIL;
        *window = new QWidget;
        return 0;
    }
    std::int32_t CS_closeEditor(QWidget*) override { return 0; }
    std::int32_t CS_reopenDefaultEditors(bool) override { return 0; }
    // The block codec, as the codec add-on hands it out: over the real codec.
    void* CS_queryInterface(const QUuid& iid) override {
        if (!offerCodec || iid != QUuid(QString::fromLatin1(IBlockCodec::kServiceId)))
            return nullptr;
        return static_cast<void*>(static_cast<IBlockCodec*>(new CodecStandIn));
    }
    std::int32_t CS_executeEditor(QWidget* window) override {
        const auto* selection = reinterpret_cast<const QMap<int, QBitArray>*>(
            static_cast<quintptr>(window->property("recall_selective").toULongLong()));
        const bool upload = window->property("recall_upload").toBool();
        batches.append(qMakePair(upload, selection ? *selection : QMap<int, QBitArray>()));
        if (execute)
            execute(const_cast<QMap<int, QBitArray>*>(selection), upload);
        return 0;
    }
    bool offerCodec = true;
    bool refuseOpen = false;
    QList<QPair<QUuid, int>> opened;
    QList<QPair<bool, QMap<int, QBitArray>>> batches;
    std::function<void(QMap<int, QBitArray>*, bool)> execute;
};

// Counts the libraries whose entry objects were told to forget their undo.
class SyncMemAPI : public prototest::ProtocolMemAPI {
public:
    int32_t MAPI_clearLibUndo(int kind) override {
        undoCleared << kind;
        return ProtocolMemAPI::MAPI_clearLibUndo(kind);
    }
    QList<int> undoCleared;
};

// A memory interface on the protocol clock of a new link to the simulated console, associated
// with its port and online both ways.
inline void goOnline(std::unique_ptr<SimulatedLink>& link, std::unique_ptr<SyncMemAPI>& api,
                     prototest::MapPrefs& prefs, IClientServices& services) {
    testApp();
    link = std::make_unique<SimulatedLink>();
    api = std::make_unique<SyncMemAPI>();
    api->setProtocolClock(link->clock);
    api->MAPI_associate(link.get(), &prefs, 0, &services);
    link->connect(api.get());
    api->MAPI_setOnline(3);
}
// The console's messages stop; the memory interface goes, with what it posted, before the link.
inline void goOffline(std::unique_ptr<SimulatedLink>& link, std::unique_ptr<SyncMemAPI>& api) {
    link->disconnect();
    QCoreApplication::sendPostedEvents();
    api.reset();
    QCoreApplication::sendPostedEvents();
    link.reset();
}

class SyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        goOnline(link, api, prefs, services);
        console().enableFullMemory();
    }
    void TearDown() override { goOffline(link, api); }
    SimulatedConsole& console() { return *link->console; }
    ToralIMemAPI& consoleMemory() { return *link->console->fullMemory(); }
    void setFastSync(bool on) {
        prefs.setProperty(NS_Prefs::kFastSyncAllowed, on ? 1 : 0);
        prefs.setProperty(NS_Prefs::kFastSyncChosen, on ? 1 : 0);
    }

    // Library kinds that travel as library entries in a whole synchronisation.
    static QList<int> libraryKinds() {
        QList<int> kinds;
        for (const auto* row = NS_SyncTables::libInfoTable(); row->category != NS_SyncTables::kEndCategory;
             ++row)
            if (row->libKind >= 0 && (row->flags & 0x2) && !kinds.contains(row->libKind))
                kinds << row->libKind;
        return kinds;
    }
    static IMemAPI::TLibData info(ToralIMemAPI& memory, int kind) {
        IMemAPI::TLibData data;
        memory.MAPI_getLibInfo(kind, 0, nullptr, &data, false, 0);
        return data;
    }
    static int firstWritable(ToralIMemAPI& memory, int kind) {
        const IMemAPI::TLibData data = info(memory, kind);
        return data.firstEntry + data.lastReadOnly + (data.firstEntry == 0 ? 1 : 0);
    }
    static QByteArray entryImage(ToralIMemAPI& memory, int kind, int entry) {
        if (!memory.libraries()->hasValidData(kind, static_cast<std::uint16_t>(entry)))
            return QByteArray();
        QByteArray image(static_cast<int>(info(memory, kind).dataSize), '\0');
        memory.MAPI_getLibData(false, kind, static_cast<short>(entry), 0, image.data(), image.size(),
                               nullptr);
        return image;
    }
    // Stores a copy of the library's first entry (a valid image) under entry; false when the
    // library has no valid entry to copy.
    static bool storeEntry(ToralIMemAPI& memory, int kind, int entry) {
        const IMemAPI::TLibData data = info(memory, kind);
        for (int source = data.firstEntry; source <= data.lastEntry; ++source) {
            const QByteArray image = entryImage(memory, kind, source);
            if (!image.isEmpty())
                return memory.MAPI_setLibData(kind, static_cast<short>(entry), 0, image.constData(),
                                              image.size(), true) == 0;
        }
        return false;
    }
    // Entries of every library whose images differ between the two memories.
    QStringList differences() {
        QStringList out;
        for (int kind : libraryKinds()) {
            const IMemAPI::TLibData data = info(*api, kind);
            for (int e = firstWritable(*api, kind); e <= data.lastEntry; ++e)
                if (entryImage(*api, kind, e) != entryImage(consoleMemory(), kind, e))
                    out << QStringLiteral("%1:%2").arg(kind).arg(e);
        }
        return out;
    }
    int usedEntries(ToralIMemAPI& memory) {
        int used = 0;
        for (int kind : libraryKinds()) {
            const IMemAPI::TLibData data = info(memory, kind);
            for (int e = firstWritable(memory, kind); e <= data.lastEntry; ++e)
                used += memory.libraries()->hasValidData(kind, static_cast<std::uint16_t>(e)) ? 1 : 0;
        }
        return used;
    }

    CMarshallDispatcher dispatcher;
    prototest::MapPrefs prefs;
    SyncClientServices services;
    std::unique_ptr<SimulatedLink> link;
    std::unique_ptr<SyncMemAPI> api;
    RecordingHandler handler;
};

} // namespace synctest
