// The library page and window over the real memory interface: a page of one kind made as the
// add-on makes it, entries filled with real data images, and the lists' rows.
#pragma once

#include "CLibTemplate.h"
#include "CLibraryAddOn.h"
#include "CLibraryIEditorExtensions.h"
#include "EditorsFixture.h"
#include "IPrefsQuery.h"
#include "LibTemplateAddOn.h"
#include "LibTemplateExtensions.h"
#include "LibraryFunctions.h"
#include "LibraryPageMaker.h"
#include "ListView.h"
#include "PreferenceIds.h"
#include "TLibData.h"

#include <QTemporaryDir>

#include <memory>

namespace librarytest {

using namespace NSLibrary;

class LibraryFixture : public editorstest::EditorsFixture {
protected:
    LibraryFixture() { keepSession = true; }
    void startLibrary(bool console = false) {
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("LibTemplateAddOn"),
                                     QStringLiteral("CLibraryAddOn")};
        options.console = console;
        start(options);
        ASSERT_TRUE(dir.isValid());
    }

    void SetUp() override {
        EditorsFixture::SetUp();
        startLibrary(withConsole());
    }
    virtual bool withConsole() const { return false; }

    void TearDown() override {
        pages.clear();
        EditorsFixture::TearDown();
    }

    // A library page of the kind, made and attached as the window server does; owned by the test.
    LibTemplateExtensions* makePage(int kind) {
        pages.push_back(
            makeLibraryPage(addOn<LibTemplateAddOn>(QStringLiteral("LibTemplateAddOn")), api, kind));
        return pages.back().get();
    }

    IMemAPI::TLibData bounds(int kind, bool fileSide = false) {
        IMemAPI::TLibData data;
        api->MAPI_getLibInfo(kind, 0, nullptr, &data, fileSide, 0);
        return data;
    }
    QObject* entry(int kind, int number, bool fileSide) { return getLibInfo(*api, kind, number, fileSide); }
    QByteArray image(int kind, int number, bool fileSide) {
        QObject* info = entry(kind, number, fileSide);
        return info ? info->property("lib_buffer").toByteArray() : QByteArray();
    }
    // The data image of a console entry that holds data: a preset, or the first entry; the
    // first one whose type matches when a type is asked for.
    QByteArray sampleImage(int kind, int type = -1) {
        const IMemAPI::TLibData b = bounds(kind);
        for (int n = b.firstEntry; n <= b.lastEntry; ++n) {
            QObject* info = entry(kind, n, false);
            if (!info || !info->property("lib_valid").toBool())
                continue;
            if (type >= 0 && info->property("lib_type").toInt() != type)
                continue;
            return info->property("lib_buffer").toByteArray();
        }
        return QByteArray();
    }
    void fill(int kind, int number, bool fileSide, const QByteArray& data, const QString& title = QString()) {
        QObject* info = entry(kind, number, fileSide);
        ASSERT_NE(info, nullptr);
        info->setProperty("lib_buffer", data);
        if (!title.isNull())
            info->setProperty("lib_title", title);
    }
    void setPref(int id, bool on) { api->MAPI_prefs()->setProperty(id, on); }
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<LibTemplateExtensions>> pages;
};

} // namespace librarytest
