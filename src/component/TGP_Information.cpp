/*
 * Builds and frees editor descriptions; a record holds its own copies of the title and menu path,
 * so the caller's strings may go once newGPInformation returns.
 */
#include "TGP_Information.h"

#include <QKeySequence>
#include <QString>

#include <cstring>

void TGP_Information::setControlName(const char* name) {
    std::memset(controlName, 0, sizeof controlName);
    if (!name)
        return;
    // Scanning stops one byte short of the field, so a ten-character name keeps nine and a zero
    // from memset ends it.
    const std::size_t length = strnlen(name, kControlNameSize - 1);
    std::memcpy(controlName, name, length);
}

TGP_Information* newGPInformation(const QUuid& clsid, const QString* title, const QString* menuPath) {
    auto* information = new TGP_Information;
    information->clsid = clsid;
    if (title)
        information->title = new QString(*title);
    if (menuPath)
        information->menuPath = new QString(*menuPath);
    return information;
}

HRESULT releaseGPInformation(TGP_Information* information) {
    if (!information)
        return kE_FAIL;
    delete information->title;
    delete information->shortcut;
    delete information->menuPath;
    delete information;
    return kS_OK;
}
