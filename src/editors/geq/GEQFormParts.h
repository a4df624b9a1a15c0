// The widgets both graphic equaliser forms are built of, in the forms' look: background frames,
// image switches, patch pop-ups with their name fields, and meters. A form's images are a set of
// resources ":/img/k9rx_<set>_<image>.png" (31-band "31b", flex 15 "f15").
#pragma once

#include <QString>

class CMeter;
class CNameEditor;
class COnOffButton;
class CPopup;
class QFrame;
class QPoint;
class QRect;
class QWidget;

class GEQFormParts {
public:
    explicit GEQFormParts(const char* imageSet) : m_imageSet(QString::fromLatin1(imageSet)) {}

    QString image(const char* name) const;
    // A plain frame, with a background image when one is named.
    QFrame* frame(QWidget* parent, const QString& name, const QRect& place, const char* background) const;
    COnOffButton* switchButton(QWidget* parent, const QString& name, const QRect& place, const char* image,
                               int frames, bool checkable) const;
    // A patch pop-up over string table `table`, white on black in eight columns.
    CPopup* patchPopup(QWidget* parent, const QString& name, const QPoint& at, int table) const;
    // The channel name under a patch pop-up: eight characters shown without their filling blanks,
    // hidden until a patch names a channel.
    CNameEditor* nameEditor(QWidget* parent, const QString& name, const QRect& place) const;
    CMeter* meter(QWidget* parent, const QString& name, const QPoint& at, const char* address) const;

private:
    QString m_imageSet;
};
