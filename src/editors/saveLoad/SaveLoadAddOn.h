// The session commands of the main window's menus: New, Open, Save and Save As of the editor
// document, Undo and Redo, Help, and the View menu with the active strip window's layers. It has
// no windows: choosing an entry performs its command.
#pragma once

#include "CAddOnBase.h"

#include <memory>

class EditMenuState;
class SaveLoadQObject;

class SaveLoadAddOn : public CAddOnBase {
public:
    // {9D2D1E8B-FBF8-4B34-8E98-DB7F619DFAEF}
    static const QUuid guid;
    static constexpr int kEntries = 8;
    // The help document that the Help entry opens.
    static const QString& helpName();

    SaveLoadAddOn();
    ~SaveLoadAddOn() override;

    HRESULT Init_SaveLoadAddOn();
    // Makes the registry create this add-on in place of its stand-in.
    static void registerInternal();

    int GP_editorCount(int* result) override;
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    // Performs the command; never a window. *result 0 or the command's error.
    QWidget* GP_create(int subId, int* result) override;
    HRESULT GP_selectSubId(QWidget* editor, int subId) override;

    SaveLoadQObject* viewMenuObject() const { return m_view.get(); }

private:
    void wireViewMenu();
    void wireEditMenu();

    std::unique_ptr<SaveLoadQObject> m_view;
    std::unique_ptr<EditMenuState> m_edit;
};
