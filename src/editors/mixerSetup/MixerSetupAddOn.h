// The add-on of the Mixer Setup dialog: one editor, the File menu's "Mixer Setup..." entry. It
// shares its class identifier with the session commands' add-on, which the window server never
// runs when the identifier is opened.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class MixerSetupAddOn final : public CAddOnBase {
public:
    static constexpr int kDialog = 1;
    static constexpr std::uint16_t kMenuGroup = 100;
    static constexpr std::uint16_t kMenuOrder = 600;
    // The toolkit's window flags of the dialog: a dialog window with title and system menu and a
    // fixed size.
    static constexpr Qt::WindowFlags::Int kWindowFlags = 0x3103;

    static QUuid classId();
    // Puts the add-on's own class in place of its stand-in in the registry of internal add-ons.
    static void registerInternal();

    explicit MixerSetupAddOn(IUnknown* outer = nullptr);

    HRESULT Init_MixerSetupAddOn();

    int GP_editorCount(int* result) override;
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    // A new dialog, a child of the main window (none when the workspace has no parent).
    QWidget* GP_create(int subId, int* result) override;
    // The dialog's editor interface; null with 0 for no widget.
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
};
