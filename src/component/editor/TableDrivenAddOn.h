// The stand-in of an internal add-on whose own class has not landed yet: it answers its class
// identifier and its number of editors from the add-on table, and describes and creates nothing.
#pragma once

#include "CAddOnBase.h"

#include <QString>
#include <QUuid>

class TableDrivenAddOn : public CAddOnBase {
public:
    TableDrivenAddOn(const QString& name, const QUuid& clsid, int editorCount);

    int GP_editorCount(int* result) override;

    const QString& name() const { return m_name; }
    const QUuid& clsid() const { return m_clsid; }

private:
    QString m_name;
    QUuid m_clsid;
    int m_editorCount;
};
