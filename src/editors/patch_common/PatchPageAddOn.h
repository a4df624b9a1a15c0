// What the add-ons of the four grid pages of the Patch Editor share: one editor, sub-id 1, without
// a menu entry, and a new page for every request, so that each Patch Editor embeds its own. An
// add-on names its class identifier and title and makes its page.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class PatchPageAddOn : public CAddOnBase {
public:
    static constexpr int kPage = 1;

    int GP_editorCount(int* result) override;
    // Sub-id 1: the page's description with flags 0 and no menu path; else null and kE_FAIL.
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    // Sub-id 1: a new page without parent that deletes itself on close; else null and kE_FAIL.
    QWidget* GP_create(int subId, int* result) override;
    // The widget's IEditorExtensions, or null; *result 0 either way.
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;

protected:
    // title is translated in context.
    PatchPageAddOn(IUnknown* outer, const QUuid& classId, const char* context, const char* title);
    virtual QWidget* createPage() = 0;

private:
    QUuid m_classId;
    const char* m_context;
    const char* m_title;
};
