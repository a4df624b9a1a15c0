// The one body of the add-ons of the add-on effect editors. Each add-on serves one or more effect
// types with nine sub-ids per type, one per Effect Editor window: at GP_initialize it files, for
// every window index u, its class identifier and sub-id u + 1 (+ 9 per further type) under the
// type's list position, so that the Effect Editor finds the editor its unit needs; it creates the
// editors and gives each its unit number and a locked title. A table says what differs.
#pragma once

#include "AddOnEffectForm.h"
#include "CAddOnBase.h"

#include <QString>
#include <QUuid>

#include <vector>

class AddOnEffectAddOn : public CAddOnBase {
public:
    static constexpr int kWindows = 9;

    // One effect type the add-on serves.
    struct Kind {
        const char* objectName; // the type's name in the memory interface's table
        int listPosition;       // its place in the console's list of effect types
        QWidget* (*create)(IGenericEditorPluginInterface* owner, const char* objectName);
        // The widget as an editor of this kind, or null.
        AddOnEffectForm* (*match)(QWidget* widget);
        // Run after a sub-id set the unit number (the ReelPair editor's VU controls); may be null.
        void (*unitSelected)(AddOnEffectForm* form);
    };

    struct Layout {
        QUuid classId;
        std::vector<Kind> kinds;
        // "%1" takes the sub-id; empty: the kind's object name.
        QString title;
        // Several kinds: the kind comes from the sub-id's block of nine, and a sub-id selects by
        // its place in its block on any editor of the add-on. Creating needs an extended interface.
        bool multiType = false;
    };

    // An editor of the add-on made as the Effect Editor's windows make it: T over its form.
    template <class Editor> static QWidget* make(IGenericEditorPluginInterface* owner, const char* name) {
        return new Editor(owner, nullptr, name, Qt::WA_DeleteOnClose);
    }
    template <class Editor> static AddOnEffectForm* matchOf(QWidget* widget) {
        return dynamic_cast<Editor*>(widget);
    }

    const Layout& layout() const { return m_layout; }
    int subIdCount() const { return kWindows * static_cast<int>(m_layout.kinds.size()); }

    // Files the editors under their list positions when an interface is given; 0.
    HRESULT GP_initialize(IMemAPI* memAPI, IClientServices* clientServices) override;
    // 9 sub-ids per kind.
    int GP_editorCount(int* result) override;
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
    // The widget's IEditorExtensions; kE_UNEXPECTED when it has none.
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
    // Unit number and locked title of an editor of this add-on; kE_FAIL when nothing changes.
    HRESULT GP_selectSubId(QWidget* editor, int subId) override;

    // Appends " [Unit n] [Locked]" once, on the GUI thread only; n counts 1 to 8 from k.
    static void lockTitle(AddOnEffectForm* form, int k);

protected:
    explicit AddOnEffectAddOn(Layout layout, IUnknown* outer = nullptr);

private:
    bool inRange(int subId) const { return subId >= 1 && subId <= subIdCount(); }
    const Kind& kindOf(int subId) const {
        return m_layout.kinds[static_cast<size_t>((subId - 1) / kWindows)];
    }

    Layout m_layout;
};
