// The layout of the one-grid pages (output patch, direct out): a rounded frame with a gap above
// the site where the page builds its grid area.
#pragma once

#include "PatchPageBase.h"

class CFrame;
class QFrame;
class QVBoxLayout;

class SingleGridPatchForm : public PatchPageBase {
    Q_OBJECT
public:
    static constexpr int kInitialWidth = 685;
    static constexpr int kInitialHeight = 521;

    QVBoxLayout* vboxLayout = nullptr;
    CFrame* patch_frame = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    QFrame* patchSite = nullptr;

protected:
    SingleGridPatchForm(CAddOnBase* addOn, QWidget* parent, const char* name, Qt::WidgetAttribute attribute,
                        const PageLook& look);
};
