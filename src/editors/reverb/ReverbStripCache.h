// The HALO-7 editors' image strips, loaded once and shared by every editor alive: two editors
// hold one copy of each strip (the zoom grid alone is 6.4 MiB decoded), and the last editor to go
// lets them go. GUI thread only.
#pragma once

#include <QPixmap>

#include <memory>

namespace NS_Reverb {

// The strip ":/img/k9rx_<name>.png"; a missing picture gives a null pixmap, held like any other.
std::shared_ptr<const QPixmap> sharedStrip(const char* name);

} // namespace NS_Reverb
