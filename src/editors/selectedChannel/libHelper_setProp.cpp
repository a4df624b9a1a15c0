/*
 * Walks from the window the base helper returns down to a named descendant and sets one stored
 * property there, handing back the window whether or not the target was found.
 */
#include "libHelper_setProp.h"

#include <QWidget>

libHelper_setProp::libHelper_setProp(QObject* parent, IClientServices* services, COnOffButton* button,
                                     unsigned char kind, const QString& pagePath, const QString& propertyName,
                                     const QVariant& value)
    : libHelper(parent, services, button, kind), mPagePath(pagePath), mPropertyName(propertyName),
      mValue(value) {}

libHelper_setProp* libHelper_setProp::createAndConnect(QObject* parent, IClientServices* services,
                                                       COnOffButton* button, unsigned char kind,
                                                       const QString& pagePath, const QString& propertyName,
                                                       const QVariant& value) {
    return new libHelper_setProp(parent, services, button, kind, pagePath, propertyName, value);
}

QWidget* libHelper_setProp::doLibrary() {
    QWidget* window = libHelper::doLibrary();
    // With an empty property name this acts just like the base helper; a null window is passed on
    // to the caller.
    if (!window || mPropertyName.isEmpty())
        return window;
    QObject* target = window;
    for (const QString& part : mPagePath.split(QLatin1Char('/'))) {
        // The search is recursive, so "a/b" finds b at any depth below a.
        QObject* next = target->findChild<QObject*>(part);
        // A path that leads nowhere leaves the property unset; the Library window stays open.
        if (!next)
            return window;
        target = next;
    }
    // A name the target's class doesn't declare becomes a dynamic property, without an error.
    target->setProperty(mPropertyName.toLatin1().constData(), mValue);
    return window;
}
