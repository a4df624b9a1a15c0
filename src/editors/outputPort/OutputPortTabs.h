// The tabs of the Output Port window: each a run of ports of one type, by console model.
#pragma once

#include <QString>
#include <QVector>

namespace NSOutputPort {

struct PortTab {
    const char* title;
    int type;
    int first;  // the first port index within the type
    int strips; // strips shown
};

const QVector<PortTab>& portTabs(int model);
// The titles joined by ';', as the tab widget takes them.
QString tabTitleString(int model);

} // namespace NSOutputPort
