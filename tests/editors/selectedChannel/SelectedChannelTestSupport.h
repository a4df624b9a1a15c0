// The Selected Channel window over the real component, memory interface and simulated console.
#pragma once

#include "EditorsFixture.h"
#include "MemIds.h"
#include "PixmapUtilities.h"
#include "TMemProxy.h"
#include "selectedChannelIEditorExtensions.h"

#include <QTest>

namespace selchtest {

class SelectedChannelFixture : public editorstest::EditorsFixture {
protected:
    SelectedChannelFixture() { keepSession = true; }
    void startSelectedChannel(std::vector<componenttest::TestAddOn*> extra = {}) {
        Options options;
        options.addOns = QStringList{QStringLiteral("selectedChannelAddOn")};
        options.extra = std::move(extra);
        start(options);
    }
    selectedChannelIEditorExtensions* openView(int subId = selectedChannelAddOn::kMainView) {
        return openEditor<selectedChannelIEditorExtensions>(selectedChannelAddOn::classId(), subId);
    }
    void settle() {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
    void startModel(int model) {
        Options options;
        options.addOns = QStringList{QStringLiteral("selectedChannelAddOn")};
        options.model = model;
        start(options);
    }
    // A view shows channel after its rebinding has run.
    bool shows(selectedChannel* w, int channel) {
        return editorstest::waitUntil([&] {
            QCoreApplication::processEvents();
            return w->shownChannel() == channel;
        });
    }
    // The console's model reaches the editor last and closes every window: the view opened after.
    selectedChannelIEditorExtensions* openOnline(int subId) {
        goOnline();
        constexpr short kModel = elem::kBackupModelName;
        EXPECT_TRUE(editorstest::waitUntil(
            [&] { return get(kModel, 1, 0) == console->value(kModel, 1, 0) && console->quiet(); }));
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return openView(subId);
    }
    static bool sameImage(const QPixmap& shown, const char* path) {
        return shown.toImage() == NS_Utilities::loadPixmap(QString::fromLatin1(path)).toImage();
    }
    // Shows a channel in a locked view and waits for its rebinding.
    bool showChannel(selectedChannelIEditorExtensions* w, int channel) {
        w->setchannel(channel);
        return shows(w, channel);
    }
    // The parameter-bound object of that name below root.
    static TMemProxy* proxy(QObject* root, const char* name) {
        QObject* o = root->findChild<QObject*>(QString::fromLatin1(name));
        return dynamic_cast<TMemProxy*>(o);
    }
    // A button takes no press while it still shows the pressed look of the last one.
    static void click(COnOffButton* button) {
        editorstest::waitUntil([&] { return !button->pressedLook(); });
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

} // namespace selchtest
