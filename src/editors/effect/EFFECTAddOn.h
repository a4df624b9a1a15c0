// The add-on of the Effect Editor: nine windows of one class identifier. Sub-ids 1 to 8 are locked
// windows that a container or a saved state gives a unit; sub-id 9 follows the console's selected
// effect unit. The add-on also keeps, for all its windows, which page each (unit, effect type)
// shows, so that the choice is shared and a fresh add-on starts clean.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

#include <map>
#include <utility>

class EFFECTAddOn final : public CAddOnBase {
public:
    // (unit, effect type code) to "the add-on page is chosen".
    using PageChoices = std::map<std::pair<int, int>, bool>;

    static constexpr int kLockedWindows = 8;
    static constexpr int kFollowingSubId = 9;

    static QUuid classId();
    static void registerInternal();

    explicit EFFECTAddOn(IUnknown* outer = nullptr);

    HRESULT Init_EFFECTAddOn();

    // Answers 0 only when client services were given.
    HRESULT GP_initialize(IMemAPI* memAPI, IClientServices* clientServices) override;
    HRESULT GP_uiEvent(std::uint32_t event) override;
    int GP_editorCount(int* result) override;
    // "Effect Editor - n" for sub-ids 1 to 9 (low 14 bits), no menu entry.
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    TGP_Information* GP_menuInformation(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
    // Sub-ids 1 to 8 of an Effect Editor window; kE_FAIL otherwise.
    HRESULT GP_selectSubId(QWidget* editor, int subId) override;

    PageChoices& pageButtonStatus() { return m_pageButtonStatus; }

private:
    TGP_Information* doGP_inforamtion(bool menu, int subId, int* result);

    PageChoices m_pageButtonStatus;
};
