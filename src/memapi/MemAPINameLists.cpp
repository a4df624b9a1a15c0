// The memory interface's side of the patch list's files: the engine's name-list text out of the
// memory, and checked outside text into it as one undo step that the console and windows follow.

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemAPILockGuard.h"
#include "MemAPIResult.h"
#include "NameListTables.h"
#include "NameListText.h"
#include "NameLists.h"
#include "TParamInfo.h"
#include "ToralIMemAPI.h"
#include "ToralIMemAPIQObject.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <vector>

using namespace NS_MemAPIResult;

namespace {

// The parameters an import of the kind may write; the effect-return names live outside the
// parameters and are not among them.
std::vector<TParamInfo> nameListAddresses(CElement** elements, int kind) {
    std::vector<TParamInfo> addresses;
    if (NameListText::isPatchKind(kind)) {
        for (const NameListText::PatchSlot& slot : NameListText::patchSlots(elements, kind))
            addresses.push_back({static_cast<qint16>(slot.element), static_cast<qint16>(slot.channel),
                                 static_cast<qint16>(slot.param), 0});
        return addresses;
    }
    const namelist::KindRow& k = namelist::kKinds[kind];
    if (k.separateStore)
        return addresses;
    const uint32_t channels = elements[k.element]->GetNumChannels();
    for (uint32_t n = 0; n < k.entries && k.first + n < channels; ++n)
        addresses.push_back({static_cast<qint16>(k.element), static_cast<qint16>(k.first + n), 0, 0});
    return addresses;
}

} // namespace

int32_t ToralIMemAPI::MAPI_writeNameList(int kind, QByteArray* text, QString* problem) {
    if (problem)
        problem->clear();
    if (!text)
        return kFail;
    text->clear();
    auto fail = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return kFail;
    };
    if (!NameListText::isFileKind(kind))
        return fail(QCoreApplication::translate("NameListText", "This kind of list has no file."));
    MemAPILockGuard lock(*this);
    if (!mMemory)
        return fail(QCoreApplication::translate("NameListText", "The memory is not available."));
    CElement** elements = mMemory->GetElements();
    // A value without a name would be written as blanks, and reading the file back would then
    // leave that patch as it was: the file is refused instead.
    for (const NameListText::PatchSlot& slot : NameListText::patchSlots(elements, kind)) {
        const int32_t value = elements[slot.element]->GetIndParamCore(slot.channel, slot.param);
        if (value < 0 || static_cast<uint32_t>(value) >= slot.valueCount)
            return fail(QCoreApplication::translate("NameListText", "%1: the source %2 has no name.")
                            .arg(QString::fromLatin1(slot.port, 4))
                            .arg(value));
    }
    uint32_t size = 0;
    mem_GetCSVFileSize(elements, static_cast<uint16_t>(kind), &size);
    size = std::max<uint32_t>(size, namelist::kKinds[kind].bufferSize);
    QByteArray buffer(static_cast<int>(size), '\0');
    uint32_t length = size;
    const int16_t code = mem_WriteNameCSV(elements, static_cast<uint16_t>(kind),
                                          reinterpret_cast<uint8_t*>(buffer.data()), &length);
    if (code != 0 || length > size)
        return fail(
            QCoreApplication::translate("NameListText", "The list could not be written (%1).").arg(code));
    buffer.truncate(static_cast<int>(length));
    *text = buffer;
    return kOk;
}

int32_t ToralIMemAPI::MAPI_readNameList(int kind, const QByteArray& text, TNameListReport* report) {
    TNameListReport local;
    TNameListReport& out = report ? *report : local;
    out = TNameListReport();
    QByteArray normalised;
    if (!NameListText::normalise(text, &normalised, &out))
        return kFail;
    QSet<int> touched;
    {
        MemAPILockGuard lock(*this);
        if (!mMemory) {
            out.problem = QCoreApplication::translate("NameListText", "The memory is not available.");
            return kFail;
        }
        CElement** elements = mMemory->GetElements();
        // A K9RX-32 has input channels 1 to 32 only: the rows for 33 to 48 would name channels it
        // lacks, so they are left out and said.
        const int present = kind == NameListText::kInputNames && MAPI_getModelType(nullptr) == 0
                                ? NameListText::kInputChannels32
                                : -1;
        if (!NameListText::check(elements, kind, normalised, &out, present))
            return kFail;
        normalised = NameListText::withoutLines(normalised, out.absentLines);
        std::vector<TParamInfo> before = nameListAddresses(elements, kind);
        for (TParamInfo& record : before)
            record.value = elements[record.element]->GetIndParamCore(static_cast<uint32_t>(record.channel),
                                                                     static_cast<uint32_t>(record.param));
        // The checks above leave the engine's reader nothing to refuse; a name file whose rows
        // all had empty names stores nothing, which is no failure here.
        mem_ReadNameCSV(elements, static_cast<uint16_t>(kind),
                        reinterpret_cast<const uint8_t*>(normalised.constData()),
                        static_cast<uint32_t>(normalised.size()));
        QBuffer* undo = MAPI_createUndoObject();
        if (undo)
            undo->open(QIODevice::WriteOnly);
        {
            QDataStream stream(undo);
            stream.setVersion(TParamInfo::kStreamVersion);
            for (const TParamInfo& record : before) {
                const int32_t now = elements[record.element]->GetIndParamCore(
                    static_cast<uint32_t>(record.channel), static_cast<uint32_t>(record.param));
                if (now == record.value)
                    continue;
                ++out.changed;
                touched.insert(record.element);
                if (undo)
                    TParamInfoWriter(record, &stream);
            }
        }
        if (undo) {
            undo->close();
            MAPI_pushUndoObject(undo);
        }
        if (kind == NameListText::kEffectNames || out.changed > 0)
            if (qobject())
                qobject()->DSL_setDocumentDirty(true);
    }
    // The engine marked every change for the console and the windows; each element is sent and
    // shown now, the related parameters by the task's next pass.
    QList<int> elements = touched.values();
    std::sort(elements.begin(), elements.end());
    for (int element : elements)
        notifyTaskObject(element, false);
    if (!elements.isEmpty())
        notifyTaskObject(-1, false);
    return kOk;
}
