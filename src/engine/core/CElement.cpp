/*
 * Keeps the values of one element in packed columns, one per parameter with a slot per channel,
 * plus bit planes that record changes. SetIndParam clamps a write, lets table procedures and a
 * permission check refuse or redirect it, and ends in SetIndParamCore, which stores it, informs
 * the journal, sets the library edit flag and raises a callback. Reads and writes find their
 * column through ColumnFor, which can swap in another scene image. The elements share one
 * TElementGlobal with a record per client, so flags such as dirty or recalling belong to the
 * client that is current.
 */
#include "CElement.h"

#include "CLibraryBase.h"
#include "CMixerMemory.h"
#include "IParamWriteJournal.h"
#include "MemIds.h"
#include "MemResult.h"
#include "MemoryGlobal.h"
#include "TUserLevelsBroker.h"

#include <cstring>

// A count of 0 is raised to 1, so a record for client 0 exists. Each pair range starts out empty,
// with its low end at the maximum and its high end at 0, so that the first element index recorded
// replaces both ends.
TElementGlobal::TElementGlobal(uint8_t clientCount)
    : clients(clientCount == 0 ? 1 : clientCount), numClients(clientCount == 0 ? 1 : clientCount) {
    for (auto& range : pairRange) {
        range[0] = 0xffffffffu;
        range[1] = 0;
    }
}

// ---- column codecs ----

uint32_t ColumnBytes(uint8_t kind, uint32_t channels) {
    // The mask removes the signed flag, which does not affect the size. Bits are rounded up to
    // whole bytes, so 12 channels take 2 bytes; an unknown kind gives 0.
    switch (kind & 0x7f) {
    case kKindBit:
        return (channels + 7) / 8;
    case kKindByte:
        return channels;
    case kKindWord:
        return channels * 2;
    case kKindLong:
        return channels * 4;
    default:
        return 0;
    }
}

// Words and longs are stored high byte first, whatever the machine, and bits start at the low end:
// channel 10 is byte 1, bit 2. A stored byte 0xff reads as 255, or as -1 when the kind is signed.
int32_t ReadColumnValue(const uint8_t* c, uint8_t kind, uint32_t ch) {
    switch (kind) {
    case kKindBit:
        return (c[ch >> 3] >> (ch & 7)) & 1;
    case kKindByte:
        return c[ch];
    case kKindByte | kKindSigned:
        return static_cast<int8_t>(c[ch]);
    case kKindWord:
        return (c[2 * ch] << 8) | c[2 * ch + 1];
    case kKindWord | kKindSigned:
        return static_cast<int16_t>((c[2 * ch] << 8) | c[2 * ch + 1]);
    case kKindLong:
    case kKindLong | kKindSigned: {
        const uint8_t* p = c + 4 * ch;
        return static_cast<int32_t>((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) |
                                    p[3]);
    }
    default:
        return 0;
    }
}

// Cuts the value to the column width without a range check, so callers must have checked channel
// and limits. A word 0x1234 is stored as 0x12, 0x34, and in a bit column a non-zero value sets the
// bit.
void CElement::StoreRaw(uint8_t* c, uint8_t kind, uint32_t ch, int32_t value) const {
    const uint32_t v = static_cast<uint32_t>(value);
    switch (kind & 0x7f) {
    case kKindBit:
        if (v != 0)
            c[ch >> 3] = static_cast<uint8_t>(c[ch >> 3] | (1u << (ch & 7)));
        else
            c[ch >> 3] = static_cast<uint8_t>(c[ch >> 3] & ~(1u << (ch & 7)));
        break;
    case kKindByte:
        c[ch] = static_cast<uint8_t>(v);
        break;
    case kKindWord:
        c[2 * ch] = static_cast<uint8_t>(v >> 8);
        c[2 * ch + 1] = static_cast<uint8_t>(v);
        break;
    case kKindLong:
        c[4 * ch] = static_cast<uint8_t>(v >> 24);
        c[4 * ch + 1] = static_cast<uint8_t>(v >> 16);
        c[4 * ch + 2] = static_cast<uint8_t>(v >> 8);
        c[4 * ch + 3] = static_cast<uint8_t>(v);
        break;
    default:
        break;
    }
}

// ---- construction ----

CElement::CElement(const uint32_t* row, CMixerMemory* memory, uint32_t index)
    : mIndex(index), mDesc(row), mMemory(memory) {
    mTag = ElementRowTag(row);
    mPlaneMask = ElementRowPlaneMask(row);
    mChannels = ElementRowChannels(row);
    mParams = ElementRowParams(row);
    mGroups = ElementRowGroups(row);
    mRelatedProc = ElementRowRelatedProc(row);
    mParamTable = memory->GetTables().paramDesc;

    // The first element built creates the state shared by all of them. The count taken here is
    // what lets the destructor of the last element delete it.
    if (memory->GetElementGlobal() == nullptr)
        memory->SetElementGlobal(new TElementGlobal(memory->GetNumClients()));
    mGlobal = memory->GetElementGlobal();
    ++mGlobal->numElements;

    if (mTag != kTagNoStorage && mParamTable != nullptr) {
        // The column pointer array is accounted in its area; the pointers themselves live here,
        // where they are aligned for the machine.
        memory->AllocateMemory(mParams, kUnit64, kTagColumnPointers);
        mColumns.resize(mParams, nullptr);
        bool complete = true;
        for (uint32_t p = 0; p < mParams; ++p) {
            const ParamDesc* d = Desc(p);
            const uint8_t size = d->kind & 0x7f;
            uint8_t* col = nullptr;
            switch (size) {
            case kKindBit:
                col = static_cast<uint8_t*>(memory->AllocateMemory((mChannels + 7) / 8, kUnitByte, mTag));
                break;
            case kKindByte:
                col = static_cast<uint8_t*>(memory->AllocateMemory(mChannels, kUnitByte, mTag));
                break;
            case kKindWord:
                col = static_cast<uint8_t*>(memory->AllocateMemory(mChannels, kUnit16, mTag));
                break;
            case kKindLong:
                col = static_cast<uint8_t*>(memory->AllocateMemory(mChannels, kUnit32, mTag));
                break;
            default:
                break;
            }
            // The loop carries on after a failure, so the remaining columns are still allocated
            // and counted in mDataSize; the pointers are dropped together afterwards.
            if (col == nullptr) {
                complete = false;
                continue;
            }
            mColumns[p] = col;
            mDataSize = static_cast<uint16_t>(mDataSize + ColumnBytes(d->kind, mChannels));
            // Widens the span of element indexes that have a parameter of this pair kind: indexes
            // 39 and 60 give 39 to 60. Kind 0 is recorded too, but does not set mHasPairParam.
            if (d->pairCopy < kNumPairKinds) {
                auto& range = mGlobal->pairRange[d->pairCopy];
                if (index < range[0])
                    range[0] = index;
                if (index > range[1])
                    range[1] = index;
            }
            if (d->pairCopy != 0)
                mHasPairParam = true;
            // Fill codes 1, 2 and 3 start the column at the minimum, maximum or default. With
            // other codes the column keeps what the allocator returned.
            int32_t fill = 0;
            switch (d->fill) {
            case 1:
                fill = d->min;
                break;
            case 2:
                fill = d->max;
                break;
            case 3:
                fill = d->def;
                break;
            default:
                continue;
            }
            // A bit column is filled by whole bytes, so spare bits in its last byte are set as
            // well; reads stay below mChannels and do not see them.
            if (size == kKindBit) {
                std::memset(col, fill != 0 ? 0xff : 0x00, ColumnBytes(d->kind, mChannels));
            } else {
                for (uint32_t ch = 0; ch < mChannels; ++ch)
                    StoreRaw(col, d->kind, ch, fill);
            }
        }
        // A kind the engine does not know, or a tag without an area: the element gets no
        // storage rather than a partial one.
        if (!complete)
            mColumns.clear();

        // Plane 0 has one bit per channel and group, the other planes one per channel and
        // parameter. With 48 channels, 3 groups and 10 parameters that is 144 bits or 18 bytes,
        // and 480 bits or 60 bytes.
        const uint32_t plane0Bits = mChannels * mGroups;
        const uint32_t planeBits = mChannels * mParams;
        mPlane0Size = static_cast<uint16_t>((plane0Bits + 7) / 8);
        mPlaneSize = static_cast<uint16_t>((planeBits + 7) / 8);
        // A plane gets memory only if its bit is in mPlaneMask. A failed allocation leaves the
        // pointer null, so the dirty methods test the pointer and not just the mask.
        for (uint32_t n = 0; n < kNumPlanes; ++n) {
            if ((mPlaneMask & (1u << n)) == 0)
                continue;
            const uint32_t size = n == 0 ? mPlane0Size : mPlaneSize;
            mPlanes[n] = static_cast<uint8_t*>(memory->AllocateMemory(size, kUnitByte, kTagPlanes));
            if (mPlanes[n])
                std::memset(mPlanes[n], 0, size);
        }
        // Scene elements also get a deliver mask, laid out like planes 1 and up. For other
        // elements it stays null.
        if (mTag == kTagScene) {
            mDeliverMask = static_cast<uint8_t*>(memory->AllocateMemory(mPlaneSize, kUnitByte, kTagPlanes));
            if (mDeliverMask)
                std::memset(mDeliverMask, 0, mPlaneSize);
        }
    } else {
        // With no planes to keep, an empty mask makes the dirty methods return early.
        mPlaneMask = 0;
    }

    mDirtySummary = 0;
    // Each construction clears this shared pointer, so SetFadDBTable has to be called after the
    // last element is built.
    mGlobal->fadDBTable = nullptr;
    Client().redirect = 0;
    Client().sentEvent = 0;
    mCheckPass = false;
}

// The last element to go deletes the shared state, and first clears the memory's pointer to it so
// that none is left dangling. Columns and planes came from the memory's AllocateMemory and are not
// freed here.
CElement::~CElement() {
    if (mGlobal && --mGlobal->numElements == 0) {
        if (mMemory->GetElementGlobal() == mGlobal)
            mMemory->SetElementGlobal(nullptr);
        delete mGlobal;
    }
}

// ---- shape and shared state ----

const ParamDesc* CElement::Desc(uint32_t param) const {
    // The element row maps its local parameter number to a place in the common descriptor table.
    // Callers that have not checked the range must handle null.
    if (param >= mParams || mParamTable == nullptr)
        return nullptr;
    return mParamTable + ElementRowParamDesc(mDesc, param);
}

// Flags set through this record affect just the client that is current at that moment. The client
// number is not checked here and must be below the client count.
TElementGlobal::ClientRec& CElement::Client() const {
    return mGlobal->clients[mMemory->GetCurrentClient()];
}

CElement** CElement::Elements() const {
    return mMemory->GetElements();
}

uint8_t CElement::GetIndParamKind(uint32_t param) const {
    const ParamDesc* d = Desc(param);
    return d ? d->kind : 0;
}

uint8_t CElement::GetIndParamSize(uint32_t param) const {
    return GetIndParamKind(param) & 0x7f;
}

// A bit counts as one byte; for the other kinds the size code itself is returned as the width.
uint8_t CElement::GetIndParamBytes(uint32_t param) const {
    const ParamDesc* d = Desc(param);
    if (d == nullptr)
        return 0;
    const uint8_t size = d->kind & 0x7f;
    return size == kKindBit ? 1 : size;
}

uint32_t CElement::GetIndParamGroup(uint32_t param) const {
    return param < mParams ? ElementRowParamGroup(mDesc, param) : 0;
}

// Only the pointer is kept, and all elements share it, so the table must outlive its use.
void CElement::SetFadDBTable(const int16_t* table) {
    mGlobal->fadDBTable = table;
}
const int16_t* CElement::GetFadDBTable() const {
    return mGlobal->fadDBTable;
}
// ColumnFor measures scene columns from this address, so it must be the start of the area that
// holds them.
void CElement::SetSceneBaseAddress(uint8_t* base) {
    mGlobal->sceneBase = base;
}
uint8_t* CElement::GetSceneBaseAddress() const {
    return mGlobal->sceneBase;
}
CLibraryBase** CElement::GetLibrary() const {
    return mMemory->GetLibraries();
}
CCollectionBase** CElement::GetCollection() const {
    return mMemory->GetCollections();
}
bool CElement::GetInitializing() const {
    return mMemory->GetInitializing();
}
bool CElement::GetCallbackEnable() const {
    return mMemory->GetCallbackEnable();
}
void CElement::SetCallbackEnable(bool on) {
    mMemory->SetCallbackEnable(on);
}
// This shared mask limits what SetIndParam passes to the related procedures. It is separate from
// mPlaneMask, which says which planes this element has.
void CElement::SetPlaneMask(uint32_t mask) {
    mGlobal->planeMask = mask;
}
uint32_t CElement::GetSharedPlaneMask() const {
    return mGlobal->planeMask;
}

// Stored and dirty callbacks are held back while the current client is recalling, even when
// callbacks are enabled.
bool CElement::CanRaise() const {
    return mMemory->GetCallbackEnable() && Client().recalling == 0;
}

// A scene column is found at the same distance from the alternative image as from the base: with
// base 0x1000, column 0x1240 and alternative 0x8000 the result is 0x8240. Without a base or an
// alternative the element's own column is used. The caller must have checked storage and range.
uint8_t* CElement::ColumnFor(uint32_t param) const {
    uint8_t* col = mColumns[param];
    if (mTag == kTagScene) {
        const auto& cl = Client();
        uint8_t* base = mGlobal->sceneBase;
        if (cl.sceneAlternativeAddress != base && cl.sceneAlternativeAddress != nullptr && base != nullptr)
            return cl.sceneAlternativeAddress + (col - base);
    }
    return col;
}

// Points at channel 0 of the column in its stored form, so readers must allow for packed bits and
// high-byte-first words.
uint8_t* CElement::GetCurrentParamPtr(uint32_t param) const {
    if (!HasStorage() || param >= mParams)
        return nullptr;
    return ColumnFor(param);
}

// ---- limits and defaults ----

bool CElement::Below(uint8_t kind, int32_t a, int32_t b) const {
    // Unsigned longs need an unsigned comparison, or 0xffffffff would count as -1 and fall below
    // 0. The narrower kinds fit in int32_t and compare as they are.
    if (kind == kKindLong)
        return static_cast<uint32_t>(a) < static_cast<uint32_t>(b);
    return a < b;
}

int32_t CElement::GetIndParamMinCore(uint32_t param) const {
    const ParamDesc* d = Desc(param);
    return d ? d->min : 0;
}

int32_t CElement::GetIndParamMaxCore(uint32_t param) const {
    const ParamDesc* d = Desc(param);
    return d ? d->max : 0;
}

void CElement::GetIndParamMinMaxCore(int32_t* min, int32_t* max, uint32_t param) const {
    if (min)
        *min = GetIndParamMinCore(param);
    if (max)
        *max = GetIndParamMaxCore(param);
}

// A minMaxProc of 0, or one beyond the table, means the fixed limit of the descriptor. A procedure
// receives that limit in the record and returns the one to use, which may differ by channel.
int32_t CElement::GetIndParamMin(uint32_t param, uint32_t ch) {
    const ParamDesc* d = Desc(param);
    if (d == nullptr)
        return 0;
    const MinMaxProc* table = mMemory->GetTables().minMaxProcTable;
    if (table && d->minMaxProc != 0 && d->minMaxProc < kMinMaxProcCount) {
        ElemParamRec rec{mIndex, ch, param, d->min};
        return table[d->minMaxProc](Elements(), &rec, false);
    }
    return d->min;
}

int32_t CElement::GetIndParamMax(uint32_t param, uint32_t ch) {
    const ParamDesc* d = Desc(param);
    if (d == nullptr)
        return 0;
    const MinMaxProc* table = mMemory->GetTables().minMaxProcTable;
    if (table && d->minMaxProc != 0 && d->minMaxProc < kMinMaxProcCount) {
        ElemParamRec rec{mIndex, ch, param, d->max};
        return table[d->minMaxProc](Elements(), &rec, true);
    }
    return d->max;
}

int32_t CElement::GetIndParamMinMax(int32_t* min, uint32_t param, uint32_t ch) {
    const int32_t lo = GetIndParamMin(param, ch);
    if (min)
        *min = lo;
    return GetIndParamMax(param, ch);
}

// The upper limit is tested first, so if a procedure yields a maximum below the minimum, a value
// above the maximum becomes the maximum. With limits 0 to 10, a value of 12 becomes 10.
int32_t CElement::Clamp(uint32_t ch, uint32_t param, int32_t value) {
    const uint8_t kind = GetIndParamKind(param);
    const int32_t lo = GetIndParamMin(param, ch);
    const int32_t hi = GetIndParamMax(param, ch);
    if (Below(kind, hi, value))
        return hi;
    if (Below(kind, value, lo))
        return lo;
    return value;
}

bool CElement::OutsideLimits(uint32_t ch, uint32_t param, int32_t value) {
    const uint8_t kind = GetIndParamKind(param);
    const int32_t lo = GetIndParamMin(param, ch);
    const int32_t hi = GetIndParamMax(param, ch);
    return Below(kind, value, lo) || Below(kind, hi, value);
}

int32_t CElement::GetIndParamDefault(uint32_t param) const {
    const ParamDesc* d = Desc(param);
    return d ? d->def : 0;
}

bool CElement::HasDefaultProc(uint32_t param) const {
    const ParamDesc* d = Desc(param);
    return d && mMemory->GetTables().defaultProcTable && d->defaultProc != 0 &&
           d->defaultProc < kDefaultProcCount;
}

// Unlike the overload without a channel, this one asks the default procedure and clamps the
// result: a default of 100 under a current maximum of 80 gives 80.
int32_t CElement::GetIndParamDefault(uint32_t ch, uint32_t param) {
    const ParamDesc* d = Desc(param);
    if (d == nullptr)
        return 0;
    int32_t candidate = d->def;
    if (HasDefaultProc(param))
        candidate = mMemory->GetTables().defaultProcTable[d->defaultProc](Elements(), GetLibrary(), mIndex,
                                                                          param, ch);
    return Clamp(ch, param, candidate);
}

// ---- reads ----

int32_t CElement::GetIndParamCore(uint32_t ch, uint32_t param) const {
    // A result of 0 can mean a stored 0, missing storage or a bad address. No limits and no read
    // procedure are applied.
    if (!HasStorage() || !InRange(ch, param))
        return 0;
    return ReadColumnValue(ColumnFor(param), Desc(param)->kind, ch);
}

int32_t CElement::GetIndParam(uint32_t ch, uint32_t param, bool raw) {
    if (!HasStorage())
        return 0;
    // Out-of-range addresses never reach the column, check pass or not.
    if (param >= mParams)
        return 0;
    const ParamDesc* d = Desc(param);
    // A known parameter with a channel past the end gives the table default rather than 0.
    if (ch >= mChannels)
        return d->def;
    const int32_t stored = ReadColumnValue(ColumnFor(param), d->kind, ch);
    if (raw)
        return stored;
    const GetProc* table = mMemory->GetTables().getProcTable;
    if (table && d->getProc != 0 && d->getProc < kGetProcCount) {
        ElemParamRec rec{mIndex, ch, param, stored};
        // The record starts with the stored value, which is returned unchanged when the procedure
        // fails with a non-zero result. What a procedure delivers is not checked against the
        // limits.
        return table[d->getProc](Elements(), &rec) == 0 ? rec.value : stored;
    }
    if (mMemory->GetInitializing())
        return stored;
    // A stored value outside the limits is read as the default, but the column is left as it is.
    // With limits 0 to 100 and default 50, a stored 200 reads as 50.
    return OutsideLimits(ch, param, stored) ? GetIndParamDefault(ch, param) : stored;
}

// Works like GetIndParam but passes over the read procedure, so it gives the value held in the
// column even where a computed one exists.
int32_t CElement::GetIndCurrentParam(uint32_t ch, uint32_t param, bool raw) {
    if (!HasStorage() || param >= mParams)
        return 0;
    const ParamDesc* d = Desc(param);
    if (ch >= mChannels)
        return d->def;
    const int32_t stored = ReadColumnValue(ColumnFor(param), d->kind, ch);
    if (raw || mMemory->GetInitializing())
        return stored;
    return OutsideLimits(ch, param, stored) ? GetIndParamDefault(ch, param) : stored;
}

// ---- writes ----

bool CElement::UserLevelLocked(int source, uint32_t ch, uint32_t param, int32_t value) {
    // Checks writes from sources 1 and 2 at user levels 1 to 3. In all other cases, including a
    // missing broker or level element, the write is let through.
    if (mMemory->GetInitializing())
        return false;
    const auto& cl = Client();
    // Writes made by a recall skip the check, unless recallingCollection is set as well.
    if (cl.recalling && !cl.recallingCollection)
        return false;
    TUserLevelsBroker* broker = mMemory->GetUserLevelsBroker();
    if ((source != 1 && source != 2) || broker == nullptr)
        return false;
    CElement* levelElement = mMemory->GetElement(elem::kUK_UserLevel);
    if (levelElement == nullptr)
        return false;
    const int32_t level = levelElement->GetIndParam(0, param::kUK_UserLevel::kUserLevel, true);
    if (level < 1 || level > 3)
        return false;
    const TUserLevelsBroker::TParamChngMappings change{static_cast<uint16_t>(mIndex),
                                                       static_cast<int16_t>(param), 0};
    if (broker->check_isPermitted(level, 2, change, ch, value))
        return false;
    if (mMemory->GetCallbackEnable())
        mMemory->RaiseCallback(kCallbackLocked, kPlaneMaskAll, 2);
    return true;
}

// The full path for a single write. The order matters: clamp, compare, exception procedure,
// permission, related procedure, store, dirty mark. Each step may end the write, and the later
// ones work on what the earlier ones left in the record.
int16_t CElement::SetIndParam(uint32_t ch, uint32_t param, int32_t value, uint32_t mask, int source) {
    if (!InRange(ch, param))
        return kMemOutOfRange;
    const int32_t old = GetIndParamCore(ch, param);
    // Clamping comes before the comparison, so writing 120 to a parameter that already stands at
    // its maximum of 100 counts as unchanged. A check pass keeps the value as given.
    if (!mCheckPass)
        value = Clamp(ch, param, value);
    if (value == old)
        return kMemSameParam;

    // The procedures get this record by pointer and may change element, channel, parameter and
    // value. From the target lookup on, the code must use rec and not the arguments.
    ElemParamRec rec{mIndex, ch, param, value};
    const ParamDesc* d = Desc(param);
    const TableGlobal& tables = mMemory->GetTables();
    const bool groupPair = Client().groupPairEnable != 0;
    if (groupPair && tables.exceptionProcTable && d->exceptionProc != 0 &&
        d->exceptionProc < kExceptionProcCount) {
        const int16_t r = tables.exceptionProcTable[d->exceptionProc](Elements(), &rec, mask);
        // A refusal by the exception procedure is reported as kMemOk although nothing was stored,
        // so callers cannot take kMemOk as proof of a store.
        if (r == kMemRefusedByException)
            return kMemOk;
        if (r == kMemParamLocked) {
            if (mMemory->GetCallbackEnable())
                mMemory->RaiseCallback(kCallbackLocked, kPlaneMaskAll, static_cast<uint32_t>(source));
            return kMemParamLocked;
        }
        if (r != 0)
            return r;
    }
    if (UserLevelLocked(source, ch, param, value))
        return kMemParamLocked;

    CElement* target = mMemory->GetElement(rec.element);
    if (target == nullptr)
        return kMemOutOfRange;
    if (groupPair && tables.relatedProcTable && target->mRelatedProc != 0 &&
        target->mRelatedProc < kRelatedProcCount) {
        // The procedure is chosen by the target element, which the exception may have changed.
        // When it returns false nothing is stored here and the caller sees kMemSameParam;
        // otherwise the target is looked up again, as rec.element may have moved.
        if (!tables.relatedProcTable[target->mRelatedProc](Elements(), &rec, mask & mGlobal->planeMask))
            return kMemSameParam;
        target = mMemory->GetElement(rec.element);
        if (target == nullptr)
            return kMemOutOfRange;
    }
    // The first range check covered this element's own address; a redirected one has to be checked
    // against the shape of its target.
    if (!target->InRange(rec.channel, rec.param))
        return kMemOutOfRange;
    const int16_t r = target->SetIndParamCore(rec.channel, rec.param, rec.value, mask);
    if (r != 0)
        return r;
    // A plain SetIndParam leaves the planes alone unless the client's dirty flag is on, which
    // SetIndParamAndDirty arranges.
    if (Client().dirty)
        target->SetIndParamDirtyCore(rec.channel, rec.param, mask);
    return kMemOk;
}

// Stores without clamping, comparing or marking dirty; those steps belong to the callers.
int16_t CElement::SetIndParamCore(uint32_t ch, uint32_t param, int32_t value, uint32_t mask) {
    if (!HasStorage())
        return kMemNotAvailable;
    if (!InRange(ch, param))
        return kMemOutOfRange;
    uint8_t* const column = ColumnFor(param);
    // Only the current image is journalled: a store into a library entry's image is no edit.
    IParamWriteJournal* journal = mMemory->GetWriteJournal();
    if (column != mColumns[param] || mMemory->GetInitializing())
        journal = nullptr;
    // The old value must be fetched before StoreRaw overwrites it, because both journal calls
    // receive it. Without a journal the read is saved.
    const int32_t old = journal ? GetIndParamCore(ch, param) : 0;
    if (journal)
        journal->beforeParamStore(mIndex, ch, param, old);
    StoreRaw(column, Desc(param)->kind, ch, value);
    if (journal)
        journal->afterParamStore(mIndex, ch, param, old);
    if (!mMemory->GetInitializing())
        SetLibraryEditFlag(ch, param);
    if (CanRaise())
        mMemory->RaiseCallback(kCallbackParamStored, mask, static_cast<uint32_t>(value), mIndex, param, ch);
    return kMemOk;
}

// Compares at the width of the column, as the value would be cut when stored: 256 equals a stored
// 0 in a byte column, and 5 equals a set bit. An unchanged value causes no store, journal entry or
// callback.
int16_t CElement::SetIndParamCoreComp(uint32_t ch, uint32_t param, int32_t value, uint32_t mask) {
    if (!HasStorage())
        return kMemNotAvailable;
    if (!InRange(ch, param))
        return kMemOutOfRange;
    const int32_t old = GetIndParamCore(ch, param);
    bool same = false;
    switch (Desc(param)->kind & 0x7f) {
    case kKindBit:
        same = (old != 0) == (value != 0);
        break;
    case kKindByte:
        same = static_cast<uint8_t>(old) == static_cast<uint8_t>(value);
        break;
    case kKindWord:
        same = static_cast<uint16_t>(old) == static_cast<uint16_t>(value);
        break;
    default:
        same = old == value;
        break;
    }
    if (same)
        return kMemSameParam;
    return SetIndParamCore(ch, param, value, mask);
}

void CElement::SetLibraryEditFlag(uint32_t ch, uint32_t param) {
    // Head-amp channels from here on keep their type and port validity out of the library state.
    constexpr uint32_t kFirstUnlinkedHeadAmpChannel = 8;
    // Sets the edit flag of the library that the changed parameter belongs to. The storage tag
    // selects the flag's channel: 0 for the scene, 1 and 2 for the input and output patch, 10 for
    // the head amps. Changes that do not count as edits return before the flag is touched.
    if (Client().editFlagMask)
        return;
    uint32_t channel = 0;
    switch (mTag) {
    case kTagScene: {
        // While another scene image is selected the store goes into that image, so the current
        // scene has not been edited.
        if (!IsEditBuffer())
            return;
        switch (mIndex) {
        case elem::kSceneComment:
        case elem::kSceneDateTime:
        case elem::kSceneMuteMaster:
        case elem::kSceneReserved:
        case elem::kWK370Setup:
            return;
        case elem::kInputEQ:
        case elem::kMixEQ:
        case elem::kMatrixEQ:
        case elem::kStereoEQ:
            if (param == param::kInputEQ::kEQFlat)
                return;
            break;
        case elem::kGEQ:
            if (param == param::kGEQ::kGEQFlatL || param == param::kGEQ::kGEQFlatR)
                return;
            break;
        case elem::kEffect:
            if (param <= param::kEffect::kTitle4)
                return;
            break;
        case elem::kWK370:
            if (param == param::kWK370::kWK370Type)
                return;
            break;
        case elem::kWK370Host:
            if (param != param::kWK370Host::kWK370HostID)
                return;
            break;
        default:
            break;
        }
        channel = 0;
        break;
    }
    case kTagInPatch:
        channel = 1;
        break;
    case kTagOutPatch:
        channel = 2;
        break;
    case kTagHeadAmp:
        if (mIndex == elem::kWK370Host && param == param::kWK370Host::kWK370HostID)
            return;
        if (ch >= kFirstUnlinkedHeadAmpChannel &&
            ((mIndex == elem::kWK370 && param == param::kWK370::kWK370Type) ||
             (mIndex == elem::kWK370Setup && param == param::kWK370Setup::kWK370PortValidity)))
            return;
        channel = 10;
        break;
    default:
        return;
    }
    CElement* lib = mMemory->GetElement(elem::kBackupLibrary);
    // The flag is itself stored through SetIndParamCore, which calls this method again; the test
    // against `this` stops it from flagging itself.
    if (lib == nullptr || lib == this)
        return;
    // The comparing store succeeds only when the flag was clear, so a run of edits marks it dirty
    // and reports it once.
    if (lib->SetIndParamCoreComp(channel, param::kBackupLibrary::kLibEditFlag, 1, kPlaneMaskAll) == kMemOk)
        lib->SetIndParamDirtyCore(channel, param::kBackupLibrary::kLibEditFlag, kPlaneMaskAll);
}

int16_t CElement::SetIndParamAndDirty(uint32_t ch, uint32_t param, int32_t value, uint32_t mask, int source) {
    if (!InRange(ch, param))
        return kMemOutOfRange;
    // The former flag is kept and restored, so a call made while dirty marking was already on does
    // not switch it off for its caller.
    const bool was = SetDirty(true);
    const int16_t r = SetIndParam(ch, param, value, mask, source);
    if (!was)
        SetDirty(false);
    return r;
}

int16_t CElement::SetIndParamAndForceDirty(uint32_t ch, uint32_t param, int32_t value, uint32_t mask) {
    // Source 0 passes by the user-level check. An unchanged value is still marked, so it will be
    // picked up again; other failures leave the planes alone.
    const int16_t r = SetIndParamAndDirty(ch, param, value, mask, 0);
    if (r == kMemSameParam)
        SetIndParamDirtyCore(ch, param, mask);
    return r;
}

// ---- dirty planes ----

void CElement::SetIndParamDirtyCore(uint32_t ch, uint32_t param, uint32_t mask) {
    // Dirty bits describe the edit buffer, so a client working on another scene image leaves them
    // untouched.
    if (mPlaneMask == 0 || !IsEditBuffer() || ch >= mChannels)
        return;
    if ((mask & 1u) && mPlanes[0] && mGroups > 0) {
        // Parameters of one group share a bit here: channel 2 with 3 groups and group 1 gives bit
        // 7, the top bit of byte 0.
        const uint32_t bit = ch * mGroups + GetIndParamGroup(param);
        if (bit < mPlane0Size * 8u) {
            mPlanes[0][bit >> 3] = static_cast<uint8_t>(mPlanes[0][bit >> 3] | (1u << (bit & 7)));
            mDirtySummary |= 1u;
        }
    }
    if (param < mParams) {
        // Planes 1 and up use the parameter itself: channel 2 of an element with 10 parameters,
        // parameter 4, gives bit 24, which is byte 3, bit 0.
        const uint32_t bit = ch * mParams + param;
        for (uint32_t n = 1; n < kNumPlanes; ++n) {
            if ((mask & (1u << n)) && mPlanes[n]) {
                mPlanes[n][bit >> 3] = static_cast<uint8_t>(mPlanes[n][bit >> 3] | (1u << (bit & 7)));
                mDirtySummary |= 1u << n;
            }
        }
    }
    // Raised even if the mask names no plane this element has; the third argument then is 0.
    if (CanRaise())
        mMemory->RaiseCallback(kCallbackParamDirty, mask, mask & mPlaneMask, mIndex, param, ch);
}

int16_t CElement::SetIndParamDirty(uint32_t ch, uint32_t param, uint32_t mask) {
    if (mPlaneMask == 0)
        return kMemOk;
    // A mask of 0 is an error in normal running, while a check pass lets it through. A mask that
    // names just planes this element lacks is accepted and does nothing.
    if (!mCheckPass && mask == 0)
        return kMemOutOfRange;
    if (!InRange(ch, param))
        return kMemOutOfRange;
    if (!mCheckPass && (mask & mPlaneMask) == 0)
        return kMemOk;
    SetIndParamDirtyCore(ch, param, mask);
    return kMemOk;
}

// Keeps the summary truthful after a bit is cleared, since GetElementDirty looks at nothing else.
// It scans the plane, which must exist, and drops the summary bit if all bytes are 0.
void CElement::ClearPlaneSummaryIfEmpty(uint32_t plane) {
    const uint32_t size = plane == 0 ? mPlane0Size : mPlaneSize;
    for (uint32_t i = 0; i < size; ++i)
        if (mPlanes[plane][i] != 0)
            return;
    mDirtySummary &= ~(1u << plane);
}

// Answers for a single plane: plane 0 if it is asked for and present, otherwise the lowest one in
// the mask. The reset clears that plane alone, and in plane 0 it clears the bit for the whole
// parameter group.
bool CElement::GetIndParamDirty(uint32_t ch, uint32_t param, uint32_t mask, bool reset) {
    if (mask == 0 || mPlaneMask == 0 || !InRange(ch, param) || (mask & mPlaneMask) == 0)
        return false;
    uint32_t plane = kNumPlanes;
    uint32_t bit = 0;
    if ((mask & 1u) && mPlanes[0]) {
        plane = 0;
        bit = ch * mGroups + GetIndParamGroup(param);
        if (bit >= mPlane0Size * 8u)
            return false;
    } else {
        for (uint32_t n = 1; n < kNumPlanes; ++n) {
            if ((mask & (1u << n)) && mPlanes[n]) {
                plane = n;
                break;
            }
        }
        if (plane == kNumPlanes)
            return false;
        bit = ch * mParams + param;
    }
    uint8_t& byte = mPlanes[plane][bit >> 3];
    const bool set = (byte >> (bit & 7)) & 1u;
    if (set && reset) {
        byte = static_cast<uint8_t>(byte & ~(1u << (bit & 7)));
        ClearPlaneSummaryIfEmpty(plane);
    }
    return set;
}

int16_t CElement::ResetIndParamDirty(uint32_t ch, uint32_t param, uint32_t mask) {
    if (mPlaneMask == 0)
        return kMemOk;
    if (mask == 0 || !InRange(ch, param))
        return kMemOutOfRange;
    if ((mask & mPlaneMask) == 0)
        return kMemOk;
    // Unlike the reset in GetIndParamDirty, this clears the bit in all planes named by the mask.
    for (uint32_t n = 0; n < kNumPlanes; ++n) {
        if ((mask & (1u << n)) == 0 || mPlanes[n] == nullptr)
            continue;
        const uint32_t bit = n == 0 ? ch * mGroups + GetIndParamGroup(param) : ch * mParams + param;
        if (bit >= (n == 0 ? mPlane0Size : mPlaneSize) * 8u)
            continue;
        mPlanes[n][bit >> 3] = static_cast<uint8_t>(mPlanes[n][bit >> 3] & ~(1u << (bit & 7)));
        ClearPlaneSummaryIfEmpty(n);
    }
    return kMemOk;
}

void CElement::SetElementDirty(uint32_t mask) {
    for (uint32_t n = 0; n < kNumPlanes; ++n) {
        if ((mask & (1u << n)) == 0 || mPlanes[n] == nullptr)
            continue;
        const uint32_t bits = n == 0 ? mChannels * mGroups : mChannels * mParams;
        std::memset(mPlanes[n], 0xff, bits / 8);
        // Sets just the used bits of the last byte: 20 bits give 0xff, 0xff, 0x0f. Spare bits left
        // at 1 could not be cleared one by one, so the plane would not be found empty again.
        if (bits % 8)
            mPlanes[n][bits / 8] = static_cast<uint8_t>((1u << (bits % 8)) - 1);
        mDirtySummary |= 1u << n;
    }
}

int16_t CElement::SetAllParamDirty(uint32_t mask) {
    if (mPlaneMask == 0)
        return kMemOk;
    if (mask == 0)
        return kMemOutOfRange;
    if (mask & mPlaneMask)
        SetElementDirty(mask);
    return kMemOk;
}

int16_t CElement::ResetAllParamDirty(uint32_t mask) {
    if (mPlaneMask == 0)
        return kMemOk;
    if (mask == 0)
        return kMemOutOfRange;
    for (uint32_t n = 0; n < kNumPlanes; ++n) {
        if ((mask & (1u << n)) == 0 || mPlanes[n] == nullptr)
            continue;
        // The plane and its summary bit are cleared together, so no scan is needed.
        std::memset(mPlanes[n], 0, n == 0 ? mPlane0Size : mPlaneSize);
        mDirtySummary &= ~(1u << n);
    }
    return kMemOk;
}

bool CElement::GetElementDirty(uint32_t mask) const {
    // The first plane that is both in the mask and present decides. With mask 0x3 and both planes
    // present, the answer is that of plane 0.
    for (uint32_t n = 0; n < kNumPlanes; ++n)
        if ((mask & (1u << n)) && mPlanes[n])
            return (mDirtySummary >> n) & 1u;
    return false;
}

// Sends a notice and sets no bit. It does so just for elements with planes, in the edit buffer,
// when the client may raise callbacks.
int16_t CElement::SetIndParamDirtyForAnother(uint32_t ch, uint32_t param, uint32_t mask) {
    if (mPlaneMask != 0 && IsEditBuffer() && CanRaise())
        mMemory->RaiseCallback(kCallbackParamDirtyForAnother, mask, mask & mPlaneMask, mIndex, param, ch);
    return kMemOk;
}

// ---- deliver mask ----

bool CElement::GetIndDeliverMask(uint32_t ch, uint32_t param) const {
    // Elements outside the scene have no mask and give false, the same answer as a masked-off
    // parameter or a bad address.
    if (mDeliverMask == nullptr || !InRange(ch, param))
        return false;
    const uint32_t bit = ch * mParams + param;
    return (mDeliverMask[bit >> 3] >> (bit & 7)) & 1u;
}

int16_t CElement::SetIndDeliverMask(uint32_t ch, uint32_t param, bool on) {
    if (mDeliverMask == nullptr)
        return kMemNotAvailable;
    if (!InRange(ch, param))
        return kMemOutOfRange;
    const uint32_t bit = ch * mParams + param;
    if (on)
        mDeliverMask[bit >> 3] = static_cast<uint8_t>(mDeliverMask[bit >> 3] | (1u << (bit & 7)));
    else
        mDeliverMask[bit >> 3] = static_cast<uint8_t>(mDeliverMask[bit >> 3] & ~(1u << (bit & 7)));
    return kMemOk;
}

void CElement::FillDeliverMask(bool on) {
    if (mDeliverMask == nullptr)
        return;
    const uint32_t bits = mChannels * mParams;
    std::memset(mDeliverMask, on ? 0xff : 0x00, mPlaneSize);
    // Trims the last byte so that bits beyond the final channel and parameter stay 0.
    if (on && bits % 8)
        mDeliverMask[bits / 8] = static_cast<uint8_t>((1u << (bits % 8)) - 1);
}

// ---- client state ----

void CElement::SetGroupPairEnable(bool on, bool all) {
    // The flag decides whether SetIndParam runs the exception and related procedures. With `all`
    // it is set for every client, yet the callback depends on the current client alone.
    if (all) {
        for (auto& c : mGlobal->clients)
            c.groupPairEnable = on;
    } else {
        Client().groupPairEnable = on;
    }
    if (CanRaise())
        mMemory->RaiseCallback(kCallbackGroupPairEnable, kPlaneMaskAll, on ? 1u : 0u);
}

bool CElement::GetGroupPairEnable() const {
    return Client().groupPairEnable != 0;
}
// While this is on, CanRaise holds back callbacks and the user-level check is skipped, so it has
// to be switched off once the recall ends.
void CElement::SetRecalling(bool on) {
    Client().recalling = on;
}
bool CElement::GetRecalling() const {
    return Client().recalling != 0;
}
// Brings the user-level check back for writes made during a recall.
void CElement::SetRecallingCollection(bool on) {
    Client().recallingCollection = on;
}
bool CElement::GetRecallingCollection() const {
    return Client().recallingCollection != 0;
}

// While on, SetLibraryEditFlag returns at once, so writes do not mark the libraries as edited.
void CElement::SetEditFlagMask(bool on, bool all) {
    if (all) {
        for (auto& c : mGlobal->clients)
            c.editFlagMask = on;
    } else {
        Client().editFlagMask = on;
    }
}

bool CElement::GetEditFlagMask() const {
    return Client().editFlagMask != 0;
}

// Returns the former state so that the caller can put it back, as SetIndParamAndDirty does.
bool CElement::SetDirty(bool on) {
    const bool was = Client().dirty != 0;
    Client().dirty = on;
    return was;
}

bool CElement::GetDirty() const {
    return Client().dirty != 0;
}

void CElement::SetRedirect(bool on, bool all) {
    if (all) {
        for (auto& c : mGlobal->clients)
            c.redirect = on;
    } else {
        Client().redirect = on;
    }
}

bool CElement::GetRedirect() const {
    return Client().redirect != 0;
}
void CElement::SetForceCurrent(bool on) {
    Client().forceCurrent = on;
}
bool CElement::GetForceCurrent() const {
    return Client().forceCurrent != 0;
}
void CElement::SetSentEvent(bool on) {
    Client().sentEvent = on;
}
bool CElement::GetSentEvent() const {
    return Client().sentEvent != 0;
}

// Redirects scene reads and writes to another image, which must have the same layout as the
// current one. To return to normal editing pass the scene base, not null: null reaches the own
// columns, but IsEditBuffer compares with the base.
void CElement::SetSceneAlternativeAddress(uint8_t* address, bool all) {
    if (all) {
        for (auto& c : mGlobal->clients)
            c.sceneAlternativeAddress = address;
    } else {
        Client().sceneAlternativeAddress = address;
    }
}

uint8_t* CElement::GetSceneAlternativeAddress() const {
    return Client().sceneAlternativeAddress;
}

// Dirty marks and scene edit flags depend on this test. Both sides being null also counts as
// equal.
bool CElement::IsEditBuffer() const {
    return Client().sceneAlternativeAddress == mGlobal->sceneBase;
}

// ---- callbacks ----

bool CElement::SetCallbackProc(uint32_t mask, MemAPICallbackProc proc) {
    return mMemory->SetCallbackProcForAllEvents(mask, proc);
}

// Registers for one kind of event, while the overload without a kind covers all of them. The
// result is false when the kind has no callback stack.
bool CElement::SetCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc) {
    CStackedCallback* stack = mMemory->GetCallbackStack(kind);
    return stack && stack->SetCallback(mask, proc);
}

bool CElement::RemoveCallbackProc(uint32_t kind, uint32_t mask, MemAPICallbackProc proc) {
    CStackedCallback* stack = mMemory->GetCallbackStack(kind);
    return stack && stack->RemoveCallback(mask, proc);
}

// Tests just the enable switch and not CanRaise, so a lock is reported during a recall too.
void CElement::NotifyUserLevelParameterLock(uint32_t word) {
    if (mMemory->GetCallbackEnable())
        mMemory->RaiseCallback(kCallbackLocked, kPlaneMaskAll, word);
}
