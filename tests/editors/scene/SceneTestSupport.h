// The scene memory page and the Scene window over the real memory interface: the page made as the
// page add-on makes it, scenes filled with the console's initial data image.
#pragma once

#include "CLibTemplate2.h"
#include "EditorsFixture.h"
#include "IPrefsQuery.h"
#include "LibTemplateAddOn.h"
#include "LibTemplateExtensions2.h"
#include "LibraryFunctions.h"
#include "ListView.h"
#include "ListViewContent.h"
#include "PreferenceIds.h"
#include "RecallSafeAddOn.h"
#include "SceneAddOn.h"
#include "TLibData.h"

#include <memory>

namespace scenetest {

using namespace NSLibrary;

// Typed fade times and the tenths of a second stored for them, the same in the scene list's cell and
// in the Scene window's fade time box: the nearest tenth.
struct TypedFadeTime {
    const char* typed;
    int tenths;
};
inline constexpr TypedFadeTime kTypedFadeTimes[] = {
    {"2.39", 24}, {"2.35", 24},   {"2.34", 23},   {"2.3", 23},    {"0.05", 1}, {"0.04", 0},
    {"0", 0},     {"12.96", 130}, {"59.94", 599}, {"59.95", 600}, {"60", 600}, {"2449ms", 24},
};

class SceneFixture : public editorstest::EditorsFixture {
protected:
    SceneFixture() { keepSession = true; }
    void SetUp() override {
        EditorsFixture::SetUp();
        SceneAddOn::registerInternal();
        RecallSafeAddOn::registerInternal();
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("LibTemplateAddOn"),
                                     QStringLiteral("SceneAddOn"), QStringLiteral("RecallSafeAddOn")};
        options.console = withConsole();
        start(options);
    }
    virtual bool withConsole() const { return false; }

    void TearDown() override {
        pages.clear();
        EditorsFixture::TearDown();
    }

    // The scene memory page, made through the page add-on and attached as the window server does.
    LibTemplateExtensions2* makePage() {
        auto* addOn = this->addOn<LibTemplateAddOn>(QStringLiteral("LibTemplateAddOn"));
        int error = -1;
        QWidget* made = addOn ? addOn->GP_create(1, &error) : nullptr;
        auto* page = dynamic_cast<LibTemplateExtensions2*>(made);
        if (!page) {
            delete made;
            return nullptr;
        }
        page->setAttribute(Qt::WA_DeleteOnClose, false);
        page->EX_postInitialize(api);
        pages.emplace_back(page);
        return page;
    }

    QObject* scene(int number, bool fileSide = false) {
        return getLibInfo(*api, kLibScene, number, fileSide);
    }
    QByteArray image(int number, bool fileSide = false) {
        QObject* info = scene(number, fileSide);
        return info ? info->property("lib_buffer").toByteArray() : QByteArray();
    }
    // Scene n holds the console's initial data.
    void fill(int number, bool fileSide = false, const QString& title = QString()) {
        QObject* info = scene(number, fileSide);
        ASSERT_NE(info, nullptr);
        info->setProperty("lib_buffer", image(0, false));
        if (!title.isNull())
            info->setProperty("lib_title", title);
    }
    void setPref(int id, bool on) { api->MAPI_prefs()->setProperty(id, on); }
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Selects rows of a side's left list and clicks it.
    void clickSide(CLibTemplate2* page, bool fileSide, const std::set<int>& rows) {
        ListView* list = fileSide ? page->cListFile : page->cListInternal;
        list->setSelectedRows(rows);
        if (fileSide)
            page->fileSideListViewClicked();
        else
            page->internalSideListViewClicked();
    }

    std::vector<std::unique_ptr<LibTemplateExtensions2>> pages;
};

} // namespace scenetest
