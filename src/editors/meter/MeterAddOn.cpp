/*
 * Describes two meter entries to the host and opens both in the same window class. Sub-ids start
 * at 1 and page indexes at 0, so subId - 1 picks the entry's name and its page. Creating a window
 * and selecting a sub-id in an existing one both end in showPage(). Registration hands the
 * archiver a factory that initialises each new add-on before returning it.
 */
#include "MeterAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "MeterIEditorExtensions.h"
#include "TGP_Information.h"

#include <QCoreApplication>
#include <QKeySequence>

namespace {

constexpr int kMeterEntries = 2;
constexpr std::uint16_t kMeterGroup = 300;
constexpr std::uint16_t kFirstMeterOrder = 801;
constexpr int kMeterWindowKey = 1;
// The macro only marks the texts for extraction; GP_inforamtion() translates them when asked,
// under the same "MeterAddOn" context.
const char* const kMeterEntryNames[kMeterEntries] = {QT_TRANSLATE_NOOP("MeterAddOn", "Input Meter"),
                                                     QT_TRANSLATE_NOOP("MeterAddOn", "Output Meter")};

// Guards the subId - 1 indexing of kMeterEntryNames: 0 and 3 are both refused.
bool meterSubId(int subId) {
    return subId >= 1 && subId <= kMeterEntries;
}

// Writes the status only when the caller passed a place for it, and returns value unchanged so
// that a method can answer in one statement.
template <class T> T* meterAnswer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid MeterAddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("MeterAddOn");
    return id;
}

MeterAddOn::MeterAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT MeterAddOn::Init_MeterAddOn() {
    return kS_OK;
}

int MeterAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return kMeterEntries;
}

TGP_Information* MeterAddOn::GP_inforamtion(int subId, int* result) {
    if (!meterSubId(subId))
        return meterAnswer<TGP_Information>(nullptr, result, false);
    const QString entry = QCoreApplication::translate("MeterAddOn", kMeterEntryNames[subId - 1]);
    const QString title = QCoreApplication::translate("MeterAddOn", "Meter") + QStringLiteral(" -") + entry;
    // arg() fills the lowest-numbered marker present, so a lone %2 works. Untranslated, sub-id 1
    // gives "&Windows[/]Meter[/]Input Meter".
    const QString path = QCoreApplication::translate("MeterAddOn", "&Windows[/]Meter[/]%2").arg(entry);
    TGP_Information* info = newGPInformation(classId(), &title, &path);
    if (subId == 1)
        info->shortcut = new QKeySequence(QStringLiteral("Ctrl+7"));
    info->menuGroup = kMeterGroup;
    // Gives 801 for the first entry and 802 for the second, keeping them in sub-id order.
    info->menuOrder = static_cast<std::uint16_t>(kFirstMeterOrder + subId - 1);
    info->flags = TGP_Information::kSingleWindow;
    info->setControlName("METER___");
    info->controlIndex = subId - 1;
    info->controlExtra = static_cast<std::uint16_t>(subId - 1);
    // The same key for both entries, whereas controlIndex and controlExtra tell them apart as 0
    // and 1.
    info->instanceSubId = kMeterWindowKey;
    return meterAnswer(info, result, true);
}

QWidget* MeterAddOn::GP_create(int subId, int* result) {
    if (!meterSubId(subId))
        return meterAnswer<QWidget>(nullptr, result, false);
    auto* window = new MeterIEditorExtensions(this, clientServices(), nullptr, "Meter", Qt::WA_DeleteOnClose);
    window->showPage(subId - 1);
    return meterAnswer<QWidget>(window, result, true);
}

IEditorExtensions* MeterAddOn::GP_extension(QWidget* editor, int* result) {
    return extensionAnswer(dynamic_cast<MeterIEditorExtensions*>(editor), result);
}

HRESULT MeterAddOn::GP_selectSubId(QWidget* editor, int subId) {
    auto* window = dynamic_cast<MeterIEditorExtensions*>(editor);
    // The cast also gives null for a null editor, so that fails just as a widget of another class
    // does.
    if (!window)
        return kE_FAIL;
    // A page the window does not have is not asked for.
    if (meterSubId(subId))
        window->showPage(subId - 1);
    return kS_OK;
}

void MeterAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("MeterAddOn"), [] {
        auto* addOn = new MeterAddOn;
        addOn->Init_MeterAddOn();
        // The cast sets the lambda's return type to the interface pointer rather than MeterAddOn*.
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
