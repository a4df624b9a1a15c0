/*
 * Keeps parameter values in a map and answers most other calls of the interface with a fixed
 * result. A write enters through MAPI_setIndParam, which checks the address, counts the write,
 * stores a changed value and activates the observer registered for that address; reads look in the
 * same map under the same mLock. Parsing, widget binding and undo are not imitated: they go to
 * NamedAddressParser, WidgetBinder and TUndoStores, and the calls that need a memory interface get
 * this object, so their reads and writes come back to the map. A test fills channels and ranges
 * first and then works through the MAPI_ methods.
 */
#pragma once

// A memory interface over a small map of parameters, for the tests of the machinery that only
// needs the contract: proxies, binding, notifiers and undo.

#include "MemAPITask.h"
#include "NamedAddressParser.h"
#include "StdIMemAPI.h"
#include "TMemProxy.h"
#include "TObserverProxy.h"
#include "TUndoStores.h"
#include "ToralIMemAPIQObject.h"
#include "WidgetBinder.h"

#include <QMutexLocker>

#include <map>
#include <tuple>

// The maps are public so that a test can set them up directly. Only values is read and written
// under mLock by the methods; channels and ranges are looked up without it, so fill them before
// another thread, such as the task started below, can use this object.
class FakeMemAPI : public StdIMemAPI {
public:
    using Key = std::tuple<int, int, int>;

    // mUndo is declared after the maps and writes, so these exist before it receives the reference
    // to this object and are destroyed after it.
    FakeMemAPI() : mUndo(*this) { setQself(new ToralIMemAPIQObject(this)); }
    // The task was built with a pointer to this object, so it is deleted here, while mUndo, the
    // maps and these overrides still exist. The pointer is an inherited member that outlives this
    // body, hence the null.
    ~FakeMemAPI() override {
        delete mTask;
        mTask = nullptr;
    }

    // Channels per element and range per parameter; everything else has 8 channels, 0 to 1000.
    std::map<int, int> channels;
    // The key is element and parameter, without the channel; the value is minimum and maximum. The
    // range is only reported: MAPI_setIndParam does not clamp to it.
    std::map<std::pair<int, int>, std::pair<int, int>> ranges;
    // Holds just the addresses that were given a value other than the one they read as. An address
    // without an entry reads as 0, even where its range starts higher.
    std::map<Key, int> values;
    // Counts writes to a valid address, including those that leave the value as it was; refused
    // writes are not counted.
    int writes = 0;

    int32_t QueryInterface(const QUuid&, void**) override { return NS_MemAPIResult::kNoInterface; }
    // References are not counted: Release never deletes the object, so whoever created it has to.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    int32_t MAPI_pairCopy(short, int, int, bool) override { return NS_MemAPIResult::kNotImplemented; }
    int32_t MAPI_pairBreak(short, int, int) override { return NS_MemAPIResult::kNotImplemented; }
    // Where the int* parameter has no name, as here, no result code is written, and a caller's
    // variable keeps what it held before.
    int MAPI_getNumElements(int*) override { return 532; }
    int MAPI_getNumParams(short, int*) override { return 100; }
    int MAPI_getNumChannels(short element, int*) override {
        const auto found = channels.find(element);
        return found == channels.end() ? 8 : found->second;
    }
    // Reports success without touching the buffer or the size, as the other stubs with output
    // parameters do. A test must not read such outputs as results.
    int32_t MAPI_getLibData(bool, int, short, short, void*, int, int*) override { return 0; }
    int32_t MAPI_setLibData(int, short, short, const void*, int, bool) override { return 0; }
    int32_t MAPI_getLibInfo(int, short, QObject**, TLibData*, bool, quint8) override { return 0; }
    // The ordinary default is 7 whatever the parameter or its range; asking for the alternative
    // one fails with kFail in code and 0 as the value.
    int MAPI_getIndParamDefault(short, short, short, bool alternative, int* code) override {
        if (code)
            *code = alternative ? NS_MemAPIResult::kFail : 0;
        return alternative ? 0 : 7;
    }
    int MAPI_getIndParamMin(short e, short p, short, int*) override { return range(e, p).first; }
    int MAPI_getIndParamMax(short e, short p, short, int*) override { return range(e, p).second; }
    // The flag before code is ignored, so both settings read the same stored value.
    int MAPI_getIndParam(short e, short p, short c, bool, int* code) override {
        if (code)
            *code = 0;
        QMutexLocker lock(&mLock);
        const auto found = values.find(Key(e, p, c));
        return found == values.end() ? 0 : found->second;
    }
    // Flags and post action are ignored. Elements start at 1, parameters and channels at 0; there
    // is no upper limit, so channel 8 of an element that reports 8 channels is still stored.
    int32_t MAPI_setIndParam(short e, short p, short c, int value, unsigned, EPostAction) override {
        if (e < 1 || p < 0 || c < 0)
            return NS_MemAPIResult::kFail;
        // The lock is held through the nested MAPI_getIndParam, which takes mLock again on the
        // same thread, so the mutex must be recursive.
        QMutexLocker lock(&mLock);
        ++writes;
        // An unchanged value ends here without notifying. Writing 0 to an address that was never
        // set therefore adds no entry, although writes goes up by one.
        if (MAPI_getIndParam(e, p, c, false, nullptr) == value)
            return 0;
        values[Key(e, p, c)] = value;
        // The value is stored before the observer is activated, so an observer that reads back
        // sees the new one. If MAPI_suspended answers kOk, the change is stored but not announced.
        // The activation runs with mLock still held.
        if (TObserverProxy* observer = mObservers.value(observerKey(e, p, c)))
            if (MAPI_suspended() != NS_MemAPIResult::kOk)
                observer->activate(nullptr);
        return 0;
    }
    // 2047 is 0x7FF, the low eleven bits; the values 2 and 16 returned by the next two methods are
    // single bits within it.
    unsigned MAPI_dirtyAllFlags(int*) override { return 2047; }
    unsigned MAPI_lcdFlags(int*) override { return 2; }
    unsigned MAPI_dwFlags(int*) override { return 16; }
    int32_t MAPI_parse(TCompleteAddress& address, const QString& text) override {
        return NamedAddressParser::parse(*this, address, text);
    }
    int32_t MAPI_assignServerChannel(TMemProxy* proxy, int channel) override {
        return WidgetBinder::assignServerChannel(*this, proxy, channel);
    }
    int32_t MAPI_assignServer(QObject* root, int channel) override {
        return WidgetBinder::assignServer(*this, root, channel);
    }
    int32_t MAPI_performUndoRedo(bool undo) override { return mUndo.performUndoRedo(undo); }
    int32_t MAPI_save4undo(TMemProxy* proxy) override { return mUndo.save4undo(proxy); }
    // Returns 0 whatever the store does with the buffer, unlike its neighbours, which pass the
    // store's own result on.
    int32_t MAPI_pushUndoObject(QBuffer* buffer) override {
        mUndo.pushUndoObject(buffer, true, true);
        return 0;
    }
    int32_t MAPI_flushUndoBuffers() override { return mUndo.flush(); }
    int32_t MAPI_setIncomingMidiMsgParamChangeHandle(TResponseHandler*) override { return 0; }
    // Creates and starts the task at the first call and returns the same one afterwards. The lock
    // keeps two threads from creating one each. The object keeps ownership, so callers must not
    // delete the result.
    MemAPITask* MAPI_memApiTaskObject(int* code) override {
        if (code)
            *code = 0;
        QMutexLocker lock(&mLock);
        if (!mTask) {
            mTask = new MemAPITask(this);
            mTask->start();
        }
        return mTask;
    }
    int32_t MAPI_writeMIDI(const void*, int) override { return 0; }
    int32_t MAPI_readMIDI(const void*, int, bool, bool) override { return 0; }
    // Reads the same map as MAPI_getIndParam; an address never written yields 0 and still counts
    // as success.
    int32_t MAPI_getIndParamDirectMemAPI(int& value, short e, short p, short c) override {
        value = MAPI_getIndParam(e, p, c, false, nullptr);
        return 0;
    }
    int32_t MAPI_getElementDirty(short, unsigned) override { return NS_MemAPIResult::kFail; }
    int32_t MAPI_getIndParamDirty(short, short, short, unsigned, bool) override { return 1; }
    int MAPI_getIndFloatParam(int, float, int) override { return 0; }
    int32_t MAPI_getDisplayStringForValue(short, int, QString*, QPixmap*, int, int, short, short) override {
        return 0;
    }
    int MAPI_frequency(int*) override { return 48000; }
    int32_t MAPI_faderConvertLinearToNonLinear(int&, short, short, int) override { return 0; }
    int32_t MAPI_faderConvertNonLinearToLinear(int&, short, short, int) override { return 0; }
    // The returned interface is this object itself, so it is valid only as long as the fake is.
    IMemAPIxtnd* MAPI_xtndInterface(int*) override { return this; }
    int32_t MAPI_translateSymbolicNames(TSymbolQuery* query) override {
        return NamedAddressParser::translateSymbolicNames(query);
    }
    int MAPI_maxAllChannels(int*) override { return 84; }
    int32_t MAPI_postParamChangeMIDImsg(short, short, short, int) override { return 0; }
    // Compares the parameter numbers and ignores the element.
    bool MAPI_identicalElements(short, short p, short other, int*) override { return p == other; }
    int MAPI_fxTypeName2Index(const QString&, int*, int*) override { return 0; }
    int32_t MAPI_effectTypeName(int, QString*) override { return 0; }
    int32_t MAPI_effectTypeName(QString*, int) override { return 0; }
    int32_t MAPI_effectIOtype(QString*, int) override { return 0; }
    // Behaves as a plain write: the flags are passed on but MAPI_setIndParam ignores them, and it
    // counts and notifies as usual.
    int32_t MAPI_setIndParamAndDirty(short e, short p, short c, int v, unsigned f) override {
        return MAPI_setIndParam(e, p, c, v, f, eNoPostAction);
    }
    int MAPI_selectedEffectUnit(int*) override { return 0; }
    int32_t MAPI_setCurrentEffectUnit(int) override { return 0; }
    int32_t MAPI_recallEffect(int, int) override { return 0; }
    int32_t MAPI_getParamName(int&, int&, QString&, short&, short&, int, bool*) override { return 0; }
    int32_t MAPI_setLevelMeter(bool) override { return 0; }
    int32_t MAPI_set48Model(bool) override { return 0; }
    bool MAPI_is48Model(int*) override { return true; }
    int32_t MAPI_createUserKey(QWidget*) override { return 0; }
    int32_t MAPI_setUserKeyPassword(short, const QString&, int) override { return 0; }
    QString MAPI_getUserKeyPassword(short, int, int*) override { return QString(); }
    bool MAPI_isAdministrator(int*) override { return false; }
    int32_t MAPI_setIndString(short, short, short, short, QString, unsigned, EPostAction) override {
        return 0;
    }
    QString MAPI_getIndString(short, short, short, short, int*) override { return QString(); }
    int32_t MAPI_recallLibrary(int, short, short, short, EPostAction) override { return 0; }
    int32_t MAPI_recallDynamicsPreset(int, short, short) override { return 0; }
    int32_t MAPI_setLibFileDirty(int, bool) override { return 0; }
    bool MAPI_libFileDirty(int, int*) override { return false; }
    int32_t MAPI_setLibFileName(int, const QString&) override { return 0; }
    QString MAPI_libFileName(int, int*) override { return QString(); }
    int32_t MAPI_totalRecallEx(void*, bool, unsigned, IMPClientProgressHandler*, int*,
                               QProgressDialog*) override {
        return 0;
    }
    int32_t MAPI_clearLibUndo(int) override { return 0; }
    int32_t MAPI_getLibDataSize(int, unsigned*) override { return 0; }
    int32_t MAPI_convertLibData(int, const void*, unsigned, void*, unsigned) override { return 0; }
    int32_t MAPI_setModelType(int) override { return 0; }
    int MAPI_getModelType(int*) override { return 1; }
    int32_t MAPI_swapHAParamsAndIOPatch(bool) override { return 0; }
    int32_t MAPI_setSelChLink(bool) override { return 0; }
    bool MAPI_isSelChLink(int*) override { return false; }
    int32_t MAPI_delayTimeConvertStepToParam(int&, int, int) override { return 0; }
    int32_t MAPI_delayTimeConvertParamToStep(int&, int, int) override { return 0; }
    int32_t MAPI_delayTimeScale(float&, int) override { return 0; }

    // Gives tests the very store that the undo methods above use, so its state can be checked
    // directly.
    TUndoStores& undo() { return mUndo; }

private:
    // Shared by the minimum and maximum queries, so the two agree on the fallback of 0 to 1000.
    std::pair<int, int> range(int e, int p) const {
        const auto found = ranges.find({e, p});
        return found == ranges.end() ? std::pair<int, int>(0, 1000) : found->second;
    }

    TUndoStores mUndo;
};
