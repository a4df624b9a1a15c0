#pragma once

#include "ComTypes.h"

#include <QString>
#include <QUuid>
#include <QtGlobal>

#include <cstdint>

class IMemAPIxtnd;
class QByteArray;
struct TNameListReport;
class IClientServices;
class IMPClientProgressHandler;
class IPrefsQuery;
class IStream;
class MemAPITask;
class QBuffer;
class QDataStream;
class QMdiArea;
class QObject;
class QPixmap;
class QProgressDialog;
class QStringList;
class QTimer;
class QWidget;
class TMIDIProxyInOut;
class TMemProxy;
class TMemProxyBasic;
class TObserverProxy;
class TResponseHandler;
struct tagMPMSG;

// The one road from everything else in the program to the console memory. Every operation is
// listed in the order of the interface; operations answer the codes of NS_MemAPIResult, or the
// engine's signed 16-bit code widened to 32 bits when the engine refuses a write. Addresses are
// passed as (element, parameter, channel).
class IMemAPI {
public:
    // {276D36C7-A738-442A-A2E4-A54D6C41E304}
    static const QUuid kIID;
    // {00000000-0000-0000-C000-000000000046}
    static const QUuid kIID_IUnknown;

    // Observer keys of the meter observer and the time-code observer; both lie above every key
    // that an address can form.
    static constexpr quint32 kMeterObserverKey = 0xBEAFDEADu;
    static constexpr quint32 kTimeCodeObserverKey = 0xDEADBEEFu;
    // Given to MAPI_unregisterObserver: every registration of the proxy at once.
    static constexpr quint32 kEveryObserverKey = 0xFFFFFFFFu;

    static constexpr quint32 observerKey(int element, int parameter, int channel) {
        return (static_cast<quint32>(element) << 22) | (static_cast<quint32>(parameter) << 11) |
               static_cast<quint32>(channel);
    }

    // Bits of the online word (MAPI_online): the user wants to be online, the console answers.
    // The editor counts as online only with both.
    static constexpr quint32 kOnlineUser = 1;
    static constexpr quint32 kOnlineConsole = 2;
    static constexpr quint32 kOnlineBoth = kOnlineUser | kOnlineConsole;
    static constexpr bool onlineBothWays(quint32 word) { return (word & kOnlineBoth) == kOnlineBoth; }

    // 1 marks the written parameter for sending; 0 keeps the write in the editor.
    enum EPostAction { eNoPostAction = 0, ePostToConsole = 1 };
    // Variant of a value table: the sampling frequency, or the model type for port-name tables.
    enum EFreqSelector { eFs44k1 = 0, eFs48k = 1, eFs88k2 = 2, eFs96k = 3 };

    struct TSingleBaseAddress {
        qint16 element = -1;
        qint16 channel = -1;
        qint16 param = -1;
    };

    // As parsed, channel holds a channel or a channel code and param a parameter or a parameter
    // code; first and count give the range of window channels that the entry serves.
    struct TSingleAddress : TSingleBaseAddress {
        qint16 first = 0;
        qint16 count = 0;
    };

    // The entries of a parsed named address; the array is owned by the holder of the record.
    struct TCompleteAddress {
        qint32 count = 0;
        TSingleAddress* entries = nullptr;
    };

    // One record of a symbol translation request; a record whose element is -1 asks for
    // translation, the array ends at a record with no name or with another element.
    struct TSymbolQuery {
        const char* name;
        qint16 element;
        qint16 param;
    };

    struct TLibData;

    /* 0 */ virtual int32_t QueryInterface(const QUuid& iid, void** out) = 0;
    /* 1 */ virtual uint32_t AddRef() = 0;
    /* 2 */ virtual uint32_t Release() = 0;
    /* 3 */ virtual int32_t MAPI_stringList(int list, QStringList* strings) = 0;
    /* 4 */ virtual int32_t MAPI_translateErrorCode(int code, QString* text) = 0;
    /* 5 */ virtual int32_t MAPI_forceRecursiveUpdate(QWidget* widget) = 0;
    /* 6 */ virtual int32_t MAPI_associateEditor(short element, short param, short channel, int kind,
                                                 const QUuid& clsid, int subId) = 0;
    /* 7 */ virtual int32_t MAPI_getAssociatedEditor(short element, short param, short channel, int kind,
                                                     QUuid& clsid, int& subId) = 0;
    /* 8 */ virtual int32_t MAPI_registerWindowControl(const char* name, const QUuid& clsid, int index,
                                                       quint16 extra) = 0;
    /* 9 */ virtual int32_t MAPI_sendWindowControl(const char* name, quint16 extra) = 0;
    /* 10 */ virtual int32_t MAPI_performUndoRedo(bool undo) = 0;
    /* 11 */ virtual int32_t MAPI_save4undo(TMemProxy* proxy) = 0;
    /* 12 */ virtual int32_t MAPI_pushUndoObject(QBuffer* buffer) = 0;
    /* 13 */ virtual int32_t MAPI_flushUndoBuffers() = 0;
    /* 14 */ virtual QBuffer* MAPI_createUndoObject() = 0;
    /* 15 */ virtual int32_t MAPI_totalRecall(void* context, bool upload, unsigned featureSet,
                                              IMPClientProgressHandler* handler, int* abort) = 0;
    /* 16 */ virtual int32_t MAPI_recallFeatureSet(unsigned*, unsigned short**, unsigned*, bool*,
                                                   unsigned*) = 0;
    /* 17 */ virtual void MAPI_cancelRecall() = 0;
    /* 18 */ virtual int32_t MAPI_ignoreIntermediateChanges() = 0;
    /* 19 */ virtual int32_t MAPI_setIgnoreIntermediateChanges(bool ignore) = 0;
    /* 20 */ virtual int32_t MAPI_closingDown(bool set) = 0;
    /* 21 */ virtual QObject* MAPI_qself() = 0;
    /* 22 */ virtual quint32 MAPI_online() = 0;
    /* 23 */ virtual int32_t MAPI_setOnline(quint32 word) = 0;
    /* 24 */ virtual int32_t MAPI_pairCopy(short element, int first, int second, bool flag) = 0;
    /* 25 */ virtual int32_t MAPI_pairBreak(short element, int first, int second) = 0;
    /* 26 */ virtual int MAPI_getNumElements(int* code) = 0;
    /* 27 */ virtual int MAPI_getNumParams(short element, int* code) = 0;
    /* 28 */ virtual int MAPI_getNumChannels(short element, int* code) = 0;
    /* 29 */ virtual int32_t MAPI_getLibData(bool fileSide, int kind, short entry, short part, void* buffer,
                                             int size, int* produced) = 0;
    /* 30 */ virtual int32_t MAPI_setLibData(int kind, short entry, short part, const void* data, int size,
                                             bool flag) = 0;
    /* 31 */ virtual int32_t MAPI_getLibInfo(int kind, short index, QObject** info, TLibData* data,
                                             bool fileSide, quint8 flags) = 0;
    /* 32 */ virtual int32_t MAPI_registerObserver(TMemProxyBasic* proxy, quint32 key,
                                                   TObserverProxy* observer) = 0;
    /* 33 */ virtual int32_t MAPI_unregisterObserver(TMemProxyBasic* proxy, quint32 key) = 0;
    /* 34 */ virtual TObserverProxy* MAPI_findObserver(quint32 key, int* code) = 0;
    /* 35 */ virtual int MAPI_getIndParamDefault(short element, short param, short channel, bool alternative,
                                                 int* code) = 0;
    /* 36 */ virtual int MAPI_getIndParamMin(short element, short param, short channel, int* code) = 0;
    /* 37 */ virtual int MAPI_getIndParamMax(short element, short param, short channel, int* code) = 0;
    /* 38 */ virtual int MAPI_getIndParam(short element, short param, short channel, bool flag,
                                          int* code) = 0;
    /* 39 */ virtual int32_t MAPI_setIndParam(short element, short param, short channel, int value,
                                              unsigned flags, EPostAction postAction) = 0;
    /* 40 */ virtual unsigned MAPI_dirtyAllFlags(int* code) = 0;
    /* 41 */ virtual unsigned MAPI_lcdFlags(int* code) = 0;
    /* 42 */ virtual unsigned MAPI_dwFlags(int* code) = 0;
    /* 43 */ virtual int32_t MAPI_parse(TCompleteAddress& address, const QString& namedAddress) = 0;
    /* 44 */ virtual int32_t MAPI_assignServerChannel(TMemProxy* proxy, int channel) = 0;
    /* 45 */ virtual int32_t MAPI_assignServer(QObject* root, int channel) = 0;
    /* 46 */ virtual int32_t MAPI_lock(bool lock) = 0;
    /* 47 */ virtual int32_t MAPI_tryLock() = 0;
    /* 48 */ virtual int32_t MAPI_suspendNotifications(bool suspend) = 0;
    /* 49 */ virtual int32_t MAPI_setIncomingMidiMsgParamChangeHandle(TResponseHandler* handler) = 0;
    /* 50 */ virtual MemAPITask* MAPI_memApiTaskObject(int* code) = 0;
    /* 51 */ virtual int32_t MAPI_blocked() = 0;
    /* 52 */ virtual int32_t MAPI_writeMIDI(const void* bytes, int length) = 0;
    /* 53 */ virtual int32_t MAPI_readMIDI(const void* bytes, int length, bool first, bool second) = 0;
    /* 54 */ virtual int32_t MAPI_associate(TMIDIProxyInOut* proxy, IPrefsQuery* prefs, int index,
                                            IClientServices* services) = 0;
    /* 55 */ virtual int32_t MAPI_setWorkspace(QMdiArea* workspace) = 0;
    /* 56 */ virtual QMdiArea* MAPI_workspace(int* code) = 0;
    /* 57 */ virtual TMIDIProxyInOut* MAPI_ioProxy(int index) = 0;
    /* 58 */ virtual int MAPI_proxiesNeeded() = 0;
    /* 59 */ virtual IClientServices* MAPI_cs() = 0;
    /* 60 */ virtual IPrefsQuery* MAPI_prefs() = 0;
    /* 61 */ virtual int32_t MAPI_getIndParamDirectMemAPI(int& value, short element, short param,
                                                          short channel) = 0;
    /* 62 */ virtual int32_t MAPI_getElementDirty(short element, unsigned flags) = 0;
    /* 63 */ virtual int32_t MAPI_getIndParamDirty(short element, short param, short channel, unsigned flags,
                                                   bool clear) = 0;
    /* 64 */ virtual int MAPI_getIndFloatParam(int tableId, float number, int param) = 0;
    /* 65 */ virtual int32_t MAPI_getDisplayStringForValue(short channel, int tableId, QString* text,
                                                           QPixmap* image, int value, int variant,
                                                           short element, short param) = 0;
    /* 66 */ virtual int MAPI_frequency(int* code) = 0;
    /* 67 */ virtual int32_t MAPI_faderConvertLinearToNonLinear(int& io, short element, short param,
                                                                int position) = 0;
    /* 68 */ virtual int32_t MAPI_faderConvertNonLinearToLinear(int& io, short element, short param,
                                                                int value) = 0;
    /* 69 */ virtual IMemAPIxtnd* MAPI_xtndInterface(int* code) = 0;
    /* 70 */ virtual int32_t MAPI_translateSymbolicNames(TSymbolQuery* query) = 0;
    /* 71 */ virtual int MAPI_maxAllChannels(int* code) = 0;
    /* 72 */ virtual QTimer* MAPI_blinkingTimer(bool* state, int* code) = 0;
    /* 73 */ virtual int32_t MAPI_postParamChangeMIDImsg(short element, short param, short channel,
                                                         int value) = 0;
    /* 74 */ virtual bool MAPI_identicalElements(short element, short param, short otherParam, int* code) = 0;
    /* 75 */ virtual int32_t MAPI_signalSlot(const char* signal, QObject* receiver, const char* slot,
                                             bool connect) = 0;
    /* 76 */ virtual int32_t MAPI_slotSignal(const char* slot, QObject* sender, const char* signal,
                                             bool connect) = 0;
    /* 77 */ virtual int32_t MAPI_serviceFrequentTasks() = 0;
    /* 78 */ virtual int32_t MAPI_MPNotify(tagMPMSG& message) = 0;
    /* 79 */ virtual int32_t MAPI_saveViaStream(QDataStream& stream) = 0;
    /* 80 */ virtual int32_t MAPI_loadViaStream(QDataStream& stream) = 0;
    /* 81 */ virtual int32_t MAPI_getIndParamEditState(short element, short param, short channel,
                                                       bool& visible, bool& enabled) = 0;
    /* 82 */ virtual int32_t MAPI_saveIStream(IStream* stream) = 0;
    /* 83 */ virtual int32_t MAPI_loadIStream(IStream* stream) = 0;
    /* 84 */ virtual int32_t MAPI_readMIDIFromPort(int port, const void* bytes, int length, bool first,
                                                   bool second) = 0;
    /* 85 */ virtual int32_t MAPI_setPortsFromPreferences() = 0;
    /* 86 */ virtual int MAPI_getWK370FromInpatch(short element, short param, short channel, bool* notFound,
                                                  TSingleBaseAddress* address, int* code) = 0;
    /* 87 */ virtual int32_t MAPI_setWK370FromInpatch(short element, short param, short channel,
                                                      int value) = 0;
    /* 88 */ virtual int32_t MAPI_reqMeterData(bool on, TMemProxyBasic* proxy, short element, short param,
                                               short channel) = 0;
    /* 89 */ virtual const quint16* MAPI_meterTable(int id, int& count, int* code) = 0;
    /* 90 */ virtual int32_t MAPI_reqTimeCodeCounter(bool on, TMemProxyBasic* proxy) = 0;
    /* 91 */ virtual QObject* MAPI_fsNotifier(int* code) = 0;
    /* 92 */ virtual int32_t MAPI_postInitialize() = 0;
    /* 93, 94 */ virtual ~IMemAPI() = default;
    /* 95 */ virtual int32_t MAPI_suspended() = 0;
    /* 96 */ virtual int32_t initialize() = 0;
    /* 97 */ virtual int32_t terminate() = 0;
};

// The console-specific operations, handed out by MAPI_xtndInterface as the same object.
class IMemAPIxtnd : public IMemAPI {
public:
    /* 98 */ virtual int MAPI_fxTypeName2Index(const QString& name, int* second, int* code) = 0;
    /* 99 */ virtual int32_t MAPI_effectTypeName(int unit, QString* name) = 0;
    /* 100 */ virtual int32_t MAPI_effectTypeName(QString* name, int type) = 0;
    /* 101 */ virtual int32_t MAPI_effectIOtype(QString* name, int type) = 0;
    /* 102 */ virtual int32_t MAPI_setIndParamAndDirty(short element, short param, short channel, int value,
                                                       unsigned flags) = 0;
    /* 103 */ virtual int MAPI_selectedEffectUnit(int* code) = 0;
    /* 104 */ virtual int32_t MAPI_setCurrentEffectUnit(int unit) = 0;
    /* 105 */ virtual int32_t MAPI_recallEffect(int entry, int unit) = 0;
    // Position kind and display position in and out, then the name and the address shown there.
    /* 106 */ virtual int32_t MAPI_getParamName(int& kind, int& position, QString& name, short& element,
                                                short& param, int unit, bool* valid) = 0;
    /* 107 */ virtual int32_t MAPI_setLevelMeter(bool on) = 0;
    /* 108 */ virtual int32_t MAPI_set48Model(bool on) = 0;
    /* 109 */ virtual bool MAPI_is48Model(int* code) = 0;
    /* 110 */ virtual int32_t MAPI_createUserKey(QWidget* parent) = 0;
    /* 111 */ virtual int32_t MAPI_setUserKeyPassword(short element, const QString& password, int which) = 0;
    /* 112 */ virtual QString MAPI_getUserKeyPassword(short element, int which, int* code) = 0;
    /* 113 */ virtual bool MAPI_isAdministrator(int* code) = 0;
    /* 114 */ virtual int32_t MAPI_setIndString(short element, short firstParam, short lastParam,
                                                short channel, QString text, unsigned flags,
                                                EPostAction postAction) = 0;
    /* 115 */ virtual QString MAPI_getIndString(short element, short firstParam, short lastParam,
                                                short channel, int* code) = 0;
    /* 116 */ virtual int32_t MAPI_recallLibrary(int kind, short entry, short channel, short variant,
                                                 EPostAction postAction) = 0;
    /* 117 */ virtual int32_t MAPI_recallDynamicsPreset(int type, short element, short channel) = 0;
    /* 118 */ virtual int32_t MAPI_setLibFileDirty(int kind, bool dirty) = 0;
    /* 119 */ virtual bool MAPI_libFileDirty(int kind, int* code) = 0;
    /* 120 */ virtual int32_t MAPI_setLibFileName(int kind, const QString& name) = 0;
    /* 121 */ virtual QString MAPI_libFileName(int kind, int* code) = 0;
    /* 122 */ virtual int32_t MAPI_totalRecallEx(void* context, bool upload, unsigned featureSet,
                                                 IMPClientProgressHandler* handler, int* abort,
                                                 QProgressDialog* dialog) = 0;
    /* 123 */ virtual int32_t MAPI_clearLibUndo(int kind) = 0;
    /* 124 */ virtual int32_t MAPI_getLibDataSize(int kind, unsigned* size) = 0;
    /* 125 */ virtual int32_t MAPI_convertLibData(int kind, const void* source, unsigned sourceSize,
                                                  void* target, unsigned targetSize) = 0;
    /* 126 */ virtual int32_t MAPI_setModelType(int type) = 0;
    /* 127 */ virtual int MAPI_getModelType(int* code) = 0;
    /* 128 */ virtual int32_t MAPI_swapHAParamsAndIOPatch(bool towardsStageBox) = 0;
    /* 129 */ virtual int32_t MAPI_setSelChLink(bool on) = 0;
    /* 130 */ virtual bool MAPI_isSelChLink(int* code) = 0;
    /* 131 */ virtual int32_t MAPI_delayTimeConvertStepToParam(int& io, int step, int unit) = 0;
    /* 132 */ virtual int32_t MAPI_delayTimeConvertParamToStep(int& io, int param, int unit) = 0;
    /* 133 */ virtual int32_t MAPI_delayTimeScale(float& scale, int unit) = 0;

    // ---- The patch list's name and patch files ----
    // The engine's text of a name-list kind (0 to 2 names, 4 input patch, 5 output patch) as the
    // file holds it, under the memory lock: 0; kE_FAIL with the reason in *problem when the kind
    // has no file or a patch value has no name. An interface without them answers kE_NOTIMPL.
    /* 134 */ virtual int32_t MAPI_writeNameList(int /*kind*/, QByteArray* /*text*/, QString* /*problem*/) {
        return kE_NOTIMPL;
    }
    // Normalises, checks every row and applies the text of the kind: 0 when taken, its changes one
    // undo step, marked for the console and shown; kE_FAIL with nothing changed when refused. The
    // report (may be null) says why, or which rows stayed unchanged.
    /* 135 */ virtual int32_t MAPI_readNameList(int /*kind*/, const QByteArray& /*text*/,
                                                TNameListReport* /*report*/) {
        return kE_NOTIMPL;
    }
};
