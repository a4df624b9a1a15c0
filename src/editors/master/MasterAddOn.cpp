/*
 * Describes the master add-on's menu entries and carries them out, both by a sub-id that starts at
 * 1. GP_inforamtion turns a row of kDescriptions into menu information; GP_create opens the master
 * window, flips the user's online bit or builds the Re-Synchronize dialog. registerInternal gives
 * AddOnArchiver a factory that runs Init_MasterAddOn on each new add-on before handing it out.
 */
#include "MasterAddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "AskUser2SyncIEditorExtensions.h"
#include "IClientServices.h"
#include "IMemAPI.h"
#include "MasterIEditorExtensions.h"
#include "MasterQObject.h"
#include "TGP_Information.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QWidget>

namespace {

// The rows hold untranslated text; GP_inforamtion translates title and menuPath on each call,
// while the shortcut is used as written.
struct Description {
    const char* title;    // null: none
    const char* shortcut; // null: none
    const char* menuPath;
    std::uint16_t group;
    std::uint16_t order;
    std::uint16_t flags;
    const char* controlName; // null: none
};

constexpr std::uint16_t kMasterFlags = TGP_Information::kSingleWindow | TGP_Information::kSeparatorBefore |
                                       TGP_Information::kDefaultEditor | TGP_Information::kStaysOnTop;
constexpr std::uint16_t kReSyncFlags = TGP_Information::kModalDialog | TGP_Information::kReturnUnexecuted;

// By sub-id, from 1.
const Description kDescriptions[MasterAddOn::kEditorCount] = {
    {QT_TRANSLATE_NOOP("MasterAddOn", "Master"), "Ctrl+1", "&Windows[/]Master", 300, 100, kMasterFlags,
     "MASTER__"},
    {nullptr, nullptr, "&Synchronization[/]Offline Edit", 400, 200, TGP_Information::kSingleWindow, nullptr},
    {QT_TRANSLATE_NOOP("MasterAddOn", "Re-Synchronize..."), "Ctrl+0", "&Synchronization[/]Re-Synchronize...",
     400, 100, kReSyncFlags, nullptr},
};

// Qt::Dialog, Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::MSWindowsFixedSizeDialogHint.
const Qt::WindowFlags kReSyncWindowFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                           Qt::MSWindowsFixedSizeDialogHint;

// Fills in the optional result code and passes the value through, so a caller can return both in
// one statement; result may be null.
template <class T> T* answer(T* value, int* result, bool ok) {
    if (result)
        *result = ok ? kS_OK : kE_FAIL;
    return value;
}

} // namespace

QUuid MasterAddOn::classId() {
    // The table is searched on the first call only; later calls return the kept identifier.
    static const QUuid id = NS_AddOnClassId::classIdOf("MasterAddOn");
    return id;
}

MasterAddOn::MasterAddOn(IUnknown* outer) : CAddOnBase(outer) {}

MasterAddOn::~MasterAddOn() = default;

HRESULT MasterAddOn::Init_MasterAddOn() {
    // Drops the menu helper; connectMenuRefresh makes a new one when it is next needed.
    m_menuState.reset();
    return kS_OK;
}

int MasterAddOn::GP_editorCount(int* result) {
    if (result)
        *result = kS_OK;
    return kEditorCount;
}

// Sub-id 1 reads row 0. An id below 1 or above kEditorCount gives null and kE_FAIL, which keeps
// the table index in range.
TGP_Information* MasterAddOn::GP_inforamtion(int subId, int* result) {
    if (subId < 1 || subId > kEditorCount)
        return answer<TGP_Information>(nullptr, result, false);
    const Description& row = kDescriptions[subId - 1];
    const QString title = row.title ? QCoreApplication::translate("MasterAddOn", row.title) : QString();
    const QString path = QCoreApplication::translate("MasterAddOn", row.menuPath);
    // A missing title is passed as a null pointer, which keeps it distinct from an empty string.
    TGP_Information* info = newGPInformation(classId(), row.title ? &title : nullptr, &path);
    if (row.shortcut)
        info->shortcut = new QKeySequence(QString::fromLatin1(row.shortcut));
    info->menuGroup = row.group;
    info->menuOrder = row.order;
    info->flags = row.flags;
    if (row.controlName)
        info->setControlName(row.controlName);
    // Describing Offline Edit also hooks up the menu refresh, so this call does more than read the
    // table.
    if (subId == kOfflineEdit)
        connectMenuRefresh();
    return answer(info, result, true);
}

// Does nothing until both interfaces are set; a later description of Offline Edit tries again. The
// helper is made once and reused, though connectMenu runs every time.
void MasterAddOn::connectMenuRefresh() {
    if (!clientServices() || !memAPI())
        return;
    if (!m_menuState)
        m_menuState = std::make_unique<MasterQObject>(clientServices(), memAPI());
    m_menuState->connectMenu();
}

QWidget* MasterAddOn::GP_create(int subId, int* result) {
    switch (subId) {
    case kMasterWindow:
        return answer<QWidget>(new MasterIEditorExtensions(this, nullptr, Qt::WA_DeleteOnClose), result, true);
    case kOfflineEdit:
        // No window and no error: the entry only flips the user's bit; bit 1 belongs to the console.
        if (memAPI())
            memAPI()->MAPI_setOnline(memAPI()->MAPI_online() ^ IMemAPI::kOnlineUser);
        return answer<QWidget>(nullptr, result, true);
    case kReSynchronize: {
        QWidget* dialog = createReSynchronize();
        // Unlike Offline Edit, a null widget is a failure here, as it means that the dialog was
        // refused.
        return answer(dialog, result, dialog != nullptr);
    }
    default:
        return answer<QWidget>(nullptr, result, false);
    }
}

// Refuses with null unless onlineBothWays accepts the current online word. The dialog's parent is
// the workspace's parent widget, or none when the workspace can't be had.
QWidget* MasterAddOn::createReSynchronize() {
    if (!memAPI() || !IMemAPI::onlineBothWays(memAPI()->MAPI_online()))
        return nullptr;
    QWidget* parent = nullptr;
    QWidget* workspace = nullptr;
    if (clientServices() && clientServices()->CS_mainWidget(&workspace) == 0 && workspace)
        parent = workspace->parentWidget();
    return new AskUser2SyncIEditorExtensions(this, parent, kReSyncWindowFlags);
}

HRESULT MasterAddOn::GP_selectSubId(QWidget*, int) {
    return kE_NOTIMPL;
}

void MasterAddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("MasterAddOn"), [] {
        auto* addOn = new MasterAddOn;
        addOn->Init_MasterAddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
