/*
 * Asks the client services to open the Library editor on a button click; without services it opens
 * nothing and only raises the button.
 */
#include "libHelper.h"

#include "COnOffButton.h"
#include "IClientServices.h"
#include "KGuidConversion.h"

namespace NSLibraryCommon {

// {2180E9EA-0D61-4604-BE33-6FCC71E6F521}
const K_GUID libHelper::kLibraryClsid(0x2180E9EA, 0x0D61, 0x4604, 0xBE, 0x33, 0x6F, 0xCC, 0x71, 0xE6, 0xF5,
                                      0x21);

libHelper::libHelper(QObject* parent, IClientServices* services, COnOffButton* button, unsigned char kind)
    : QObject(parent), mButton(button), mKind(kind), mServices(services) {
    if (button)
        connect(button, &QAbstractButton::clicked, this, &libHelper::doLibrary);
}

libHelper* libHelper::createAndConnect(QObject* parent, IClientServices* services, COnOffButton* button,
                                       unsigned char kind) {
    return new libHelper(parent, services, button, kind);
}

QWidget* libHelper::doLibrary() {
    QWidget* window = nullptr;
    if (mServices) {
        // Emitted before mKind is read, so a directly connected slot can still call setKind for
        // this opening.
        emit aboutToShowPage(this);
        // A nonzero result counts as failure: window is reset, so the caller gets null.
        if (mServices->CS_openEditor(toQUuid(kLibraryClsid), mKind, &window, nullptr, true) != 0)
            window = nullptr;
    }
    if (mButton)
        mButton->setDown(false);
    return window;
}

} // namespace NSLibraryCommon
