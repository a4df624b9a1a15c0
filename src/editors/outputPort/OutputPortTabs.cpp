/*
 * Holds the fixed tables of port runs behind the tabs and picks one by console model. The title
 * string is built from the same table, so the position of a title in it is also the index of its
 * entry in portTabs.
 */
#include "OutputPortTabs.h"

#include "OutputPortBinding.h"

#include <QStringList>

namespace NSOutputPort {

// Port indexes count from zero: "SLOT2 9-16" starts at 8 and covers 8 to 15. Both tables are
// static, so the returned reference stays valid.
const QVector<PortTab>& portTabs(int model) {
    static const QVector<PortTab> kStageBox = {
        {"ES 1-8", kEsOutput, 0, 8},       {"ES 9-16", kEsOutput, 8, 8},
        {"ES 17-24", kEsOutput, 16, 8},    {"OMNI 1-8", kOmniOutput, 0, 8},
        {"SLOT1 1-8", kSlot1Output, 0, 8}, {"SLOT1 9-16", kSlot1Output, 8, 8},
        {"SLOT2 1-8", kSlot2Output, 0, 8}, {"SLOT2 9-16", kSlot2Output, 8, 8},
        {"SLOT3 1-8", kSlot3Output, 0, 8}, {"SLOT3 9-16", kSlot3Output, 8, 8},
        {"2TR OUT", k2trOutput, 0, 2},
    };
    static const QVector<PortTab> kOther = {
        {"OMNI 1-8", kOmniOutput, 0, 8},   {"OMNI 9-16", kOmniOutput, 8, 8},
        {"SLOT1 1-8", kSlot1Output, 0, 8}, {"SLOT1 9-16", kSlot1Output, 8, 8},
        {"SLOT2 1-8", kSlot2Output, 0, 8}, {"SLOT2 9-16", kSlot2Output, 8, 8},
        {"SLOT3 1-8", kSlot3Output, 0, 8}, {"SLOT3 9-16", kSlot3Output, 8, 8},
        {"2TR OUT", k2trOutput, 0, 2},
    };
    // Any model other than kModelStageBox gets the second table.
    return model == kModelStageBox ? kStageBox : kOther;
}

QString tabTitleString(int model) {
    QStringList titles;
    for (const PortTab& tab : portTabs(model))
        titles.append(QString::fromLatin1(tab.title));
    return titles.join(QLatin1Char(';'));
}

} // namespace NSOutputPort
