// The meters' subscription: readings of the proxy's address, and the editor's online signal on the
// receiver's onlineChange(bool) slot, so that a meter drops to rest when the console goes away.
#pragma once

class QObject;
class TMemProxy;

namespace MeterFeed {

// Starts both for a proxy with memory and answers whether the editor is online now.
bool start(TMemProxy& proxy, QObject* receiver);

// Stops both for a proxy with memory.
void stop(TMemProxy& proxy, QObject* receiver);

} // namespace MeterFeed
