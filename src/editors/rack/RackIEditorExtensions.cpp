/*
 * Saves and restores the selected tab of the Rack window, fits the window to the connected
 * console, and maps an editor widget to its extension interface. A restored tab is not set
 * directly but sent out as tabChanged, which Rack forwards to the strip, so strip, stack and page
 * follow the usual path.
 */
#include "RackIEditorExtensions.h"

#include <QVariant>

RackIEditorExtensions::RackIEditorExtensions(RackAddOn* addOn, QWidget* parent, const char* name,
                                             Qt::WidgetAttribute attribute)
    : RackEditorExtensions(addOn, parent, name, attribute) {}

// Before a tab has been selected currentTab() is -1, which is saved as 0.
HRESULT RackIEditorExtensions::ppd_save(QVariant* state) {
    if (!state)
        return kE_FAIL;
    *state = QVariant(static_cast<uint>(std::max(currentTab(), 0)));
    return kS_OK;
}

HRESULT RackIEditorExtensions::ppd_load(const QVariant* state) {
    if (!state)
        return kE_FAIL;
    // A window saved on another console model may name a tab this one lacks.
    const int type = static_cast<int>(state->type());
    // The stored type is checked too, because toLongLong would also convert a string such as "1".
    const bool integer = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong ||
                         type == QMetaType::ULongLong;
    bool ok = false;
    const qlonglong tab = state->toLongLong(&ok);
    // With two tabs a saved 2 is refused, with three it is accepted. The count starts at 3 until
    // setTitlesForModel has run.
    if (!integer || !ok || tab < 0 || tab >= tabCount())
        return kE_FAIL;
    emit tabChanged(static_cast<int>(tab));
    return kS_OK;
}

// Needs memapi() to be set, as it is used without a check. Without the extended interface the
// model counts as 0, which gives two tabs.
void RackIEditorExtensions::afterBinding() {
    postInitialize();
    IMemAPIxtnd* xtnd = memapi()->MAPI_xtndInterface(nullptr);
    setTitlesForModel(xtnd ? xtnd->MAPI_getModelType(nullptr) : 0);
}

// Eight classes cover the ten sub-ids, since both KV6TB classes serve two routes. A null editor or
// a foreign widget fails every cast and yields null.
IEditorExtensions* rackExtensionOf(QWidget* editor) {
    if (auto* e = dynamic_cast<RackIEditorExtensions*>(editor))
        return e;
    if (auto* e = dynamic_cast<GEQEffectIEditorExtensions*>(editor))
        return e;
    if (auto* e = dynamic_cast<GEQEffectRackIEditorExtensions*>(editor))
        return e;
    if (auto* e = dynamic_cast<ExternalHAIEditorExtensions*>(editor))
        return e;
    if (auto* e = dynamic_cast<ExternalHA_NV27ESIEditorExtensions*>(editor))
        return e;
    if (auto* e = dynamic_cast<ExternalHA_KV6TBIEditorExtensions*>(editor))
        return e;
    if (auto* e = dynamic_cast<ExternalHARack_KV6TBIEditorExtensions*>(editor))
        return e;
    if (auto* e = dynamic_cast<ExternalHARack_NV27ESIEditorExtensions*>(editor))
        return e;
    return nullptr;
}
