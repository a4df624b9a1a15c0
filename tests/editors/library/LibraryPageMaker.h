// A library page of one kind, made and attached as the window server makes it; the library and
// scene tests both open one.
#pragma once

#include "LibTemplateAddOn.h"
#include "LibTemplateExtensions.h"

#include <memory>

class IMemAPI;

namespace librarytest {

inline std::unique_ptr<LibTemplateExtensions> makeLibraryPage(LibTemplateAddOn* addOn, IMemAPI* api,
                                                              int kind) {
    auto page = std::make_unique<LibTemplateExtensions>(addOn, nullptr, nullptr, "Library list window",
                                                        Qt::WA_DeleteOnClose);
    page->setAttribute(Qt::WA_DeleteOnClose, false);
    page->goSetupWindow(api, kind, false);
    page->EX_postInitialize(api);
    return page;
}

} // namespace librarytest
