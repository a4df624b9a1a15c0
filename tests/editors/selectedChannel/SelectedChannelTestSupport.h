// The Selected Channel window over the real component, memory interface and simulated console.
#pragma once

#include "EditorsFixture.h"
#include "TMemProxy.h"
#include "selectedChannelIEditorExtensions.h"

#include <QTest>

namespace selchtest {

class SelectedChannelFixture : public editorstest::EditorsFixture {
protected:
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
