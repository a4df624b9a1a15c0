// The object behind an editor's library button: a click opens the Library window at the page of
// its library kind and hands the opened window back.
#pragma once

#include "KGuid.h"

#include <QObject>

class COnOffButton;
class IClientServices;
class QWidget;

namespace NSLibraryCommon {

class libHelper : public QObject {
    Q_OBJECT
public:
    // The Library window's sub-ids, which select its start page.
    enum Kind : unsigned char {
        kDynamics = 1,
        kInputEQ = 2,
        kOutputEQ = 3,
        kEffect = 4,
        kGEQ = 5,
        kInputCH = 6,
        kOutputCH = 7,
    };
    // The Library window's add-on class identifier.
    static const K_GUID kLibraryClsid;

    libHelper(QObject* parent, IClientServices* services, COnOffButton* button, unsigned char kind);
    static libHelper* createAndConnect(QObject* parent, IClientServices* services, COnOffButton* button,
                                       unsigned char kind);

    unsigned char kind() const { return mKind; }
    // The Library page the next opening shows; an editor may change it before each opening.
    void setKind(unsigned char kind) { mKind = kind; }

public slots:
    virtual QWidget* doLibrary();

signals:
    void aboutToShowPage(QObject*);

private:
    COnOffButton* mButton;
    unsigned char mKind;
    IClientServices* mServices;
};

} // namespace NSLibraryCommon
