// A library button helper that, once the Library window is open, sets a property on one of its
// pages: the dynamics library page shows its gate or its compressor list by it.
#pragma once

#include "libHelper.h"

#include <QString>
#include <QVariant>

class libHelper_setProp : public NSLibraryCommon::libHelper {
    Q_OBJECT
public:
    // pagePath names objects below the Library window, separated by "/", searched in turn.
    libHelper_setProp(QObject* parent, IClientServices* services, COnOffButton* button, unsigned char kind,
                      const QString& pagePath, const QString& propertyName, const QVariant& value);
    static libHelper_setProp* createAndConnect(QObject* parent, IClientServices* services,
                                               COnOffButton* button, unsigned char kind,
                                               const QString& pagePath, const QString& propertyName,
                                               const QVariant& value);

    const QString& pagePath() const { return mPagePath; }
    const QString& propertyName() const { return mPropertyName; }
    const QVariant& propertyValue() const { return mValue; }

public slots:
    QWidget* doLibrary() override;

private:
    QString mPagePath;
    QString mPropertyName;
    QVariant mValue;
};
