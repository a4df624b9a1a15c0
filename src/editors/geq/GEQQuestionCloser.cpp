/*
 * Remembers a rack's mount type on construction, watches the parameter and emits closeQuestion
 * when a different value is reported. Whoever opens the question connects that signal to its end.
 */
#include "GEQQuestionCloser.h"

#include "CSimpleNotifier.h"
#include "IMemAPI.h"
#include "MemIds.h"

GEQQuestionCloser::GEQQuestionCloser(IMemAPI& api, int rack, QObject* parent)
    : QObject(parent), m_mountType(api.MAPI_getIndParam(elem::kRackMount, param::kRackMount::kRackMountType,
                                                        static_cast<short>(rack), false, nullptr)) {
    // The rack becomes two hexadecimal digits: rack 5 gives "05kRackMount/kRackMountType".
    const QString address = QStringLiteral("%1kRackMount/kRackMountType").arg(rack, 2, 16, QLatin1Char('0'));
    CSimpleNotifier* watch = CSimpleNotifier::Create(api, this, address, 0, nullptr);
    // A report of the value it had when asked (the first refresh) is no change.
    connect(watch, &CSimpleNotifier::valueChanged, this, &GEQQuestionCloser::mountReported);
}

void GEQQuestionCloser::mountReported(int mountType) {
    if (mountType != m_mountType)
        emit closeQuestion();
}
