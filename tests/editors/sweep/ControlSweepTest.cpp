// The control sweep: every window of the "&Windows" menu (and the Rack Module with each kind of rack
// it shows, and its effect unit with every type of its type list, chosen there as a user does)
// opened one at a time on the simulated console, online, and every parameter-bound knob, fader,
// text slider and name field in it driven with real input events. For each control:
// - a drag up and a wheel step up move the value the way its readout reads: up, in numbers where
//   the readout has them, in the list's order where it has none; a readout that is blank or that
//   cannot be read is a fault of its own;
// - the pointer (the knob's painted picture, the fader's handle) moves the way the readout does,
//   over the whole range;
// - Home takes a knob or a text slider to the end the readout calls lowest, End to the highest;
// - a handle of a reverb graph follows a drag: a one-pixel move leaves the value near where it was;
// - the stored value stays inside the range of the control's value table, the readout is a text of
//   that table (never a resource name), and one Edit > Undo brings the value back;
// - where its readout opens an entry field: the readout's own text typed back stores nothing new,
//   and the value one step up, typed in the readout's unit, stores that step.
//
// The readout is the label whose text follows the control's value (else the text the control gives
// out). Controls are found the way binding finds them: the window's children that are parameter
// proxies.
// Controls of one window class bound to the same parameter on another channel (the strips of an
// overview window) behave alike; one of them stands for all.
#include "CAuxChild.h"
#include "CCompositeAux.h"
#include "CDial.h"
#include "CElement.h"
#include "CEqCurve.h"
#include "CFader.h"
#include "CGrid.h"
#include "CLabelDisplay.h"
#include "CLibTemplate.h"
#include "CLibTemplate2.h"
#include "CMenuObject.h"
#include "CMeter.h"
#include "CMixerMemory.h"
#include "CNumEdit.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CPopupItem.h"
#include "CPopupLabel.h"
#include "CPullDownMenu.h"
#include "CRadioButton.h"
#include "CReverbGraph.h"
#include "CSurround.h"
#include "CTextSlider.h"
#include "DialGeometry.h"
#include "EFFECT.h"
#include "EditorsFixture.h"
#include "EqCurveGeometry.h"
#include "EveryWindowFixture.h"
#include "LibraryListCells.h"
#include "LibraryListViewContent.h"
#include "ListView.h"
#include "MemAPILockGuard.h"
#include "MemIds.h"
#include "MemNames.h"
#include "MemTableTypes.h"
#include "MemoryGlobal.h"
#include "PreferenceIds.h"
#include "ReverbKnob.h"
#include "TDocuSaveLoad.h"
#include "TNameObserver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using editorstest::EditorsFixture;

// ---- What is allowed to differ ---------------------------------------------------------------

// A caught fault or an exception names the window (its class), the control's parameter and the
// check; "*" matches any window or parameter.
struct Entry {
    const char* window;
    const char* address; // "kElement/kParam"
    const char* check;   // "drag", "wheel", "range", "readout", "drag undo", "wheel undo", "name", "pointer"
    const char* reason;
    // Needed only in some states of the console (a factory value decides it): not a fault when unused.
    bool stateDependent = false;
};

// Controls that legitimately differ from the rule, each with the reason.
const Entry kExceptions[] = {
    {"MeterIEditorExtensions", "kInputFader/kFader", "read-only",
     "the meter window's fader readouts only show"},
    {"MeterIEditorExtensions", "kMixFader/kFader", "read-only",
     "the meter window's fader readouts only show"},
    {"MeterIEditorExtensions", "kMatrixFader/kFader", "read-only",
     "the meter window's fader readouts only show"},
    {"MeterIEditorExtensions", "kStereoFader/kFader", "read-only",
     "the meter window's fader readouts only show"},
    {"RackModuleEditorExtensions (053 TONE9SHAPER)", "kEffect/kEffectParam3", "read-only",
     "TONE9 band 1 gain: disabled while the band is a cut filter (type 0 or 1), where gain means nothing",
     true},
    {"RackModuleEditorExtensions (053 TONE9SHAPER)", "kEffect/kEffectParam23", "read-only",
     "TONE9 band 6 gain: as band 1", true},
    {"SceneIEditorExtensions", "kSceneFadeTimeEnable/kFadeTimeMaster", "drag",
     "the Scene window's master fade time takes no press (its window consumes them): it is set by "
     "typing a number or by the wheel"},
    {"OutputPortIEditorExtensions", "kSetupDelayFunc/kDelayFuncUnit", "undo step",
     "the delay unit buttons choose how delays read and take no undo step"},
    {"OutputPortIEditorExtensions", "kSetupDelayFunc/kDelayFuncUnit", "undo image",
     "the delay unit buttons take no undo step, so Undo takes back an earlier edit"},
    {"OutputPortIEditorExtensions", "kSetupDelayFunc/kDelayFuncUnit", "double-click",
     "the delay unit buttons take no undo step: Undo after a double-click that changed the unit takes back "
     "an earlier edit",
     true},
    {"MasterStereoIEditorExtensions", "kStereoOn/kChannelOn", "undo image",
     "the stereo bus's active-on bits, which the console derives from ON, cue and solo, come back "
     "as the rule derives them from the restored state, not as the cue buttons clicked earlier in "
     "the sweep left them",
     true},
};

// PENDING: faults the sweep catches in windows or widgets whose mends are still under way. An entry
// goes once its mend is in: a listed fault that no longer shows fails the sweep, so that the list
// only shrinks. Every fault caught so far is mended.
const std::vector<Entry> kPending = {};

// Checks whose faults wait for a mend on another branch, with what each waits for: their faults are
// printed, and a test that caught nothing else is skipped naming them. An entry goes once its mend
// is in.
struct Waiting {
    const char* check;
    const char* address; // "kElement/kParam", "*" any
    const char* waitsFor;
};
const std::vector<Waiting> kWaiting = {};

bool matches(const char* pattern, const QString& text) {
    return QLatin1String(pattern) == QLatin1String("*") || text == QLatin1String(pattern);
}

const Entry* find(const Entry* begin, const Entry* end, const QString& window, const QString& address,
                  const QString& check) {
    for (const Entry* e = begin; e != end; ++e)
        if (matches(e->window, window) && matches(e->address, address) && QLatin1String(e->check) == check)
            return e;
    return nullptr;
}

// ---- Reading a control --------------------------------------------------------------------------

QString addressName(short element, short param) {
    using NS_LookupUtility::gNameTable;
    if (element < 0 || element >= NS_LookupUtility::kNameTableCount || !gNameTable[element].name)
        return QStringLiteral("%1/%2").arg(element).arg(param);
    QString text = QString::fromLatin1(gNameTable[element].name);
    for (const auto* p = gNameTable[element].params; p && p->name; ++p)
        if (p->param == param)
            return text + QLatin1Char('/') + QString::fromLatin1(p->name);
    return text + QStringLiteral("/%1").arg(param);
}

// ---- The whole memory image ----------------------------------------------------------------------

// Every area of the memory that holds the console's settings, byte for byte: the mix and the scene
// images, patches, head amps, setup, backup, the sort table, the extra elements, the scene store and
// the libraries. Copying the raw areas costs a few milliseconds, where reading every parameter
// through the interface would cost seconds.
constexpr std::uint32_t kImageAreas[] = {kTagScene,        kTagInPatch, kTagOutPatch,  kTagHeadAmp,
                                         kTagSetup,        kTagBackup,  kTagSortTable, kTagExtraElements,
                                         kTagSceneLibrary, kTagLibrary};
constexpr std::size_t kAreaCount = sizeof(kImageAreas) / sizeof(kImageAreas[0]);

// Byte ranges [first, end) of an area that hold no setting of the session.
using Ranges = std::vector<std::pair<int, int>>;

struct MemoryImage {
    std::vector<QByteArray> areas;
    QByteArray effectReturnNames;
    std::vector<Ranges> navigation; // of each area
    // Whether two copies of an area hold the same settings: the same bytes outside its navigation.
    static bool sameArea(const QByteArray& x, const QByteArray& y, const Ranges& skip) {
        if (x.constData() == y.constData()) // shared: one copy
            return true;
        if (x.size() != y.size())
            return false;
        int from = 0;
        for (const auto& [first, end] : skip) {
            if (first > from &&
                std::memcmp(x.constData() + from, y.constData() + from, std::size_t(first - from)) != 0)
                return false;
            from = std::max(from, end);
        }
        return from >= x.size() ||
               std::memcmp(x.constData() + from, y.constData() + from, std::size_t(x.size() - from)) == 0;
    }
    bool operator==(const MemoryImage& o) const {
        if (areas.size() != o.areas.size() || effectReturnNames != o.effectReturnNames)
            return false;
        for (std::size_t a = 0; a < areas.size(); ++a)
            if (!sameArea(areas[a], o.areas[a], a < navigation.size() ? navigation[a] : Ranges()))
                return false;
        return true;
    }
    bool operator!=(const MemoryImage& o) const { return !(*this == o); }
};

// The channel selection and what follows it (the selected channel and strips, fader flip, the
// navigation keys' memory) is where the user stands, not a setting of the session: a write of it
// marks nothing changed and no undo step brings it back, though a cue or a sends-on-fader switch
// moves it. Its bytes are left out of every comparison of images; every other byte counts.
constexpr short kNavigationElements[] = {elem::kBackupKeySelect, elem::kBackupNavigationSel};

Ranges navigationOf(CMixerMemory* memory, std::uint32_t tag) {
    Ranges ranges;
    const std::uint8_t* base = memory->GetMemoryAddress(tag);
    for (const short e : kNavigationElements) {
        CElement* element = memory->GetElement(std::uint32_t(e));
        if (!base || !element || !element->HasStorage() || element->GetTag() != tag)
            continue;
        for (std::uint32_t p = 0; p < element->GetNumParams(); ++p) {
            const std::uint8_t* column = element->GetCurrentParamPtr(p);
            const bool bit = (element->GetIndParamKind(p) & 0x7f) == kKindBit;
            const std::uint32_t length = bit ? (element->GetNumChannels() + 7) / 8
                                             : element->GetNumChannels() * element->GetIndParamBytes(p);
            if (column && column >= base && column + length <= base + memory->GetMemorySize(tag))
                ranges.emplace_back(int(column - base), int(column - base + length));
        }
    }
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

bool inRanges(const Ranges& ranges, int at) {
    for (const auto& [first, end] : ranges)
        if (at >= first && at < end)
            return true;
    return false;
}

// The last copy taken of each area. An edit touches a few bytes of one area, so most reads find an
// area as it was last copied and share that copy: a comparison instead of an allocation of megabytes
// and a copy (which made the image most of the sweep's time). Still every byte of every area.
std::vector<QByteArray>& lastCopies() {
    static std::vector<QByteArray> copies(kAreaCount);
    return copies;
}

QByteArray copyOf(QByteArray& last, const std::uint8_t* at, std::size_t size) {
    if (!at)
        return QByteArray();
    if (std::size_t(last.size()) != size || std::memcmp(last.constData(), at, size) != 0)
        last = QByteArray(reinterpret_cast<const char*>(at), int(size));
    return last;
}

MemoryImage readImage(IMemAPI* api) {
    MemoryImage image;
    auto* toral = dynamic_cast<ToralIMemAPI*>(api);
    if (!toral || !toral->memory())
        return image;
    MemAPILockGuard lock(*api);
    CMixerMemory* memory = toral->memory();
    std::vector<QByteArray>& last = lastCopies();
    static CMixerMemory* rangesOf = nullptr;
    static std::vector<Ranges> navigation;
    if (rangesOf != memory) {
        rangesOf = memory;
        navigation.clear();
        for (const std::uint32_t tag : kImageAreas)
            navigation.push_back(navigationOf(memory, tag));
    }
    image.navigation = navigation;
    for (std::size_t a = 0; a < kAreaCount; ++a)
        image.areas.push_back(
            copyOf(last[a], memory->GetMemoryAddress(kImageAreas[a]), memory->GetMemorySize(kImageAreas[a])));
    image.effectReturnNames = QByteArray(reinterpret_cast<const char*>(memory->GetEffectReturnNames()),
                                         8 * int(sizeof(std::uint32_t)));
    return image;
}

// The parameter column that holds a byte of an area: its element, parameter and first channel,
// and the bytes of the value (a bit column: the byte of eight channels).
struct Located {
    short element = -1, param = -1;
    int channel = 0;
    bool bit = false;
    int start = 0, count = 1; // the value's bytes in the area
};
std::optional<Located> locate(CMixerMemory* memory, std::uint32_t tag, int offset) {
    const std::uint8_t* base = memory->GetMemoryAddress(tag);
    const std::uint8_t* at = base ? base + offset : nullptr;
    for (std::uint32_t e = 0; at && e < memory->GetNumElements(); ++e) {
        CElement* element = memory->GetElement(e);
        if (!element || !element->HasStorage() || element->GetTag() != tag)
            continue;
        for (std::uint32_t p = 0; p < element->GetNumParams(); ++p) {
            const std::uint8_t* column = element->GetCurrentParamPtr(p);
            const bool bit = (element->GetIndParamKind(p) & 0x7f) == kKindBit;
            const std::uint32_t bytes = element->GetIndParamBytes(p);
            const std::uint32_t length =
                bit ? (element->GetNumChannels() + 7) / 8 : element->GetNumChannels() * bytes;
            if (!column || at < column || at >= column + length)
                continue;
            const std::uint32_t inColumn = std::uint32_t(at - column);
            Located found;
            found.element = short(e);
            found.param = short(p);
            found.bit = bit;
            found.channel = int(bit ? inColumn * 8 : inColumn / bytes);
            found.start = bit ? offset : offset - int(inColumn % bytes);
            found.count = bit ? 1 : int(bytes);
            return found;
        }
    }
    return std::nullopt;
}

// Calls `at` for each byte where two images differ outside their navigation, area by area, with
// the area's index; equal blocks are skipped whole (a byte at a time, megabytes of unchanged
// store take seconds). `at` answers the next offset to look at.
void forEachDifference(const MemoryImage& from, const MemoryImage& to,
                       const std::function<int(std::size_t area, int offset)>& at) {
    for (std::size_t a = 0; a < from.areas.size() && a < to.areas.size(); ++a) {
        const QByteArray &x = from.areas[a], &y = to.areas[a];
        const Ranges& skip = a < from.navigation.size() ? from.navigation[a] : Ranges();
        if (x.size() != y.size() || MemoryImage::sameArea(x, y, skip))
            continue;
        const char* const xs = x.constData();
        const char* const ys = y.constData();
        constexpr int kBlock = 4096;
        for (int i = 0; i < x.size();) {
            if (i % kBlock == 0 && x.size() - i >= kBlock && std::memcmp(xs + i, ys + i, kBlock) == 0) {
                i += kBlock;
                continue;
            }
            if (xs[i] == ys[i] || inRanges(skip, i)) {
                ++i;
                continue;
            }
            i = std::max(i + 1, at(a, i));
        }
    }
}

// Where two images differ, by parameter: "kInputEQ/kGain ch 3: 0a 00 -> 0b 00", at most `most`
// of them; a byte that no parameter's column holds is named by its area and offset.
QString imageDifference(IMemAPI* api, const MemoryImage& from, const MemoryImage& to, int most = 6) {
    auto* toral = dynamic_cast<ToralIMemAPI*>(api);
    if (!toral || !toral->memory() || from.areas.size() != to.areas.size())
        return QStringLiteral("(images of another shape)");
    MemAPILockGuard lock(*api);
    CMixerMemory* memory = toral->memory();
    QStringList found;
    int more = 0;
    QSet<QString> named;
    auto note = [&](const QString& text) {
        if (!named.contains(text))
            found << text;
        named.insert(text);
    };
    for (std::size_t a = 0; a < from.areas.size(); ++a)
        if (from.areas[a].size() != to.areas[a].size())
            note(QStringLiteral("area %1 used %2 -> %3 bytes")
                     .arg(kImageAreas[a], 0, 16)
                     .arg(from.areas[a].size())
                     .arg(to.areas[a].size()));
    forEachDifference(from, to, [&](std::size_t a, int i) {
        if (found.size() >= most) {
            ++more; // bytes past the ones named: counted, not looked up
            return i + 1;
        }
        const QByteArray &x = from.areas[a], &y = to.areas[a];
        const std::uint32_t tag = kImageAreas[a];
        const std::optional<Located> l = locate(memory, tag, i);
        if (!l) {
            note(QStringLiteral("area %1 byte %2: %3 -> %4")
                     .arg(tag, 0, 16)
                     .arg(i)
                     .arg(quint8(x[i]), 2, 16, QLatin1Char('0'))
                     .arg(quint8(y[i]), 2, 16, QLatin1Char('0')));
            return i + 1;
        }
        note(QStringLiteral("%1 ch %2%3: %4 -> %5")
                 .arg(addressName(l->element, l->param))
                 .arg(l->channel)
                 .arg(l->bit ? QStringLiteral("..%1").arg(l->channel + 7) : QString())
                 .arg(QString::fromLatin1(x.mid(l->start, l->count).toHex(' ')),
                      QString::fromLatin1(y.mid(l->start, l->count).toHex(' '))));
        return l->start + l->count; // the value's other bytes are named with it
    });
    if (from.effectReturnNames != to.effectReturnNames)
        note(QStringLiteral("the effect return names"));
    if (more > 0)
        found << QStringLiteral("and %1 more bytes").arg(more);
    return found.join(QStringLiteral("; "));
}

// A parameter of one channel.
struct Address {
    short element = -1, param = -1;
    int channel = 0;
    bool operator==(const Address& o) const {
        return element == o.element && param == o.param && channel == o.channel;
    }
};

// The parameters whose values differ between two images, each once (a bit column's byte gives a
// parameter for each bit that differs); at most `most` of them.
std::vector<Address> changedAddresses(IMemAPI* api, const MemoryImage& from, const MemoryImage& to,
                                      std::size_t most = 64) {
    std::vector<Address> found;
    auto* toral = dynamic_cast<ToralIMemAPI*>(api);
    if (!toral || !toral->memory() || from.areas.size() != to.areas.size())
        return found;
    MemAPILockGuard lock(*api);
    CMixerMemory* memory = toral->memory();
    const auto add = [&](const Address& a) {
        if (found.size() < most && std::find(found.begin(), found.end(), a) == found.end())
            found.push_back(a);
    };
    forEachDifference(from, to, [&](std::size_t a, int i) {
        const std::optional<Located> l =
            found.size() < most ? locate(memory, kImageAreas[a], i) : std::nullopt;
        if (!l)
            return i + 1;
        if (!l->bit) {
            add({l->element, l->param, l->channel});
            return l->start + l->count;
        }
        const int bits = quint8(from.areas[a][i]) ^ quint8(to.areas[a][i]);
        for (int b = 0; b < 8; ++b)
            if (bits & (1 << b))
                add({l->element, l->param, l->channel + b});
        return i + 1;
    });
    return found;
}

// The number a readout shows ("+10dB", "1.00kHz", "-∞"); none for a text without a leading number.
std::optional<double> shownNumber(const QString& text) {
    // A number, then a prefix of milli or kilo before the unit ("503ms", "5.39 s", "1.00kHz").
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?)(\\d+(?:\\.\\d+)?)\\s*([mk]?)(\\w*)"));
    const QRegularExpressionMatch m = number.match(text);
    if (m.hasMatch()) {
        const QString prefix = m.captured(3), unit = m.captured(4);
        double scale = 1.0;
        if (prefix == QLatin1String("k"))
            scale = 1000.0;
        else if (prefix == QLatin1String("m") && !unit.isEmpty())
            scale = 0.001;
        const double v = m.captured(2).toDouble() * scale;
        return m.captured(1) == QLatin1String("-") ? -v : v;
    }
    if (text.contains(QChar(0x221E)) || text.contains(QLatin1String("Inf")))
        return text.trimmed().startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
    return std::nullopt;
}

bool looksLikeResource(const QString& text) {
    return text.contains(QLatin1String(":/")) || text.contains(QLatin1String(".png")) ||
           text.contains(QLatin1String("k9rx_"));
}

// The factor of a readout's prefixed unit: 1000 for "2.50kHz", 0.001 for "503ms", 1 otherwise.
double unitScale(const QString& text) {
    static const QRegularExpression unit(QStringLiteral("^\\s*[+-]?\\d+(?:\\.\\d+)?\\s*([mk]?)(\\w*)"));
    const QRegularExpressionMatch m = unit.match(text);
    if (!m.hasMatch())
        return 1.0;
    if (m.captured(1) == QLatin1String("k"))
        return 1000.0;
    if (m.captured(1) == QLatin1String("m") && !m.captured(2).isEmpty())
        return 0.001;
    return 1.0;
}

// The number a user types for the value a readout shows, read in the unit of another readout (the
// one the entry field opened over): "2.60kHz" over "2.50kHz" is "2.6", "1.00kHz" over "990Hz" "1000".
QString typedInUnitOf(const QString& shown, const QString& unitOf) {
    const std::optional<double> n = shownNumber(shown);
    if (!n || !std::isfinite(*n))
        return QString();
    return QString::number(*n / unitScale(unitOf), 'g', 8);
}

// Which way a readout went from one text to another. Numbers are compared where both texts have
// them; texts without numbers are entries of a list, which runs with the stored value; a word at
// an end of the range ("Thru", "OFF") lies beyond the numbers on its side. Stored values low and
// high are the ends.
enum class Way { Up, Down, Same, Unreadable };
Way wayOf(const QString& from, const QString& to, int storedFrom, int storedTo, int low, int high) {
    const QString a = from.trimmed(), b = to.trimmed();
    if (a.isEmpty() || b.isEmpty())
        return Way::Unreadable;
    const std::optional<double> n0 = shownNumber(a), n1 = shownNumber(b);
    if (n0 && n1)
        return *n1 > *n0 ? Way::Up : *n1 < *n0 ? Way::Down : Way::Same;
    const int word = n0 ? storedTo : storedFrom;
    if ((n0 || n1) && word != low && word != high)
        return Way::Unreadable;
    if (a == b)
        return Way::Same;
    return storedTo > storedFrom ? Way::Up : Way::Down;
}

// The angle of a knob's pointer in each of several pictures of it (degrees clockwise from 12
// o'clock): where each picture is brighter than the per-pixel (lower) median of them all, weighed
// about the centre. A pointer covers each pixel in few of the pictures, so the median is the knob
// without it, and the light pointer and the arc beyond the median stand out; with two pictures the
// lower median is the darker of them. NaN where a picture is nowhere brighter than the median.
std::vector<double> pointerAngles(const std::vector<QImage>& pictures) {
    std::vector<double> angles(pictures.size(), std::nan(""));
    if (pictures.size() < 2)
        return angles;
    const int w = pictures.front().width(), h = pictures.front().height();
    std::vector<double> sx(pictures.size()), sy(pictures.size());
    std::vector<int> channel(pictures.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int median[3];
            for (int k = 0; k < 3; ++k) {
                for (std::size_t i = 0; i < pictures.size(); ++i) {
                    const QRgb c = pictures[i].pixel(x, y);
                    channel[i] = k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c);
                }
                const std::size_t middle = (channel.size() - 1) / 2;
                std::nth_element(channel.begin(), channel.begin() + long(middle), channel.end());
                median[k] = channel[middle];
            }
            for (std::size_t i = 0; i < pictures.size(); ++i) {
                const QRgb c = pictures[i].pixel(x, y);
                const int d = qRed(c) - median[0] + qGreen(c) - median[1] + qBlue(c) - median[2];
                if (d < 24) // antialiasing and compression, not the pointer
                    continue;
                sx[i] += d * (x + 0.5 - w / 2.0);
                sy[i] += d * (y + 0.5 - h / 2.0);
            }
        }
    }
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (sx[i] != 0.0 || sy[i] != 0.0)
            angles[i] = std::atan2(sx[i], -sy[i]) * 180.0 / M_PI;
    return angles;
}

enum class Kind {
    Knob,
    Fader,
    TextSlider,
    Name,
    Send,
    Handle,
    Graph,    // a handle of an equaliser graph or the puck of a pan pad: two values, one per axis
    Button,   // a button or a switch: a click is its edit
    Popup,    // a list that opens on a press: a choice in it is its edit
    PullDown, // a menu that opens on a press: a choice in it is its edit
    GridCell  // a cell of an assignment grid: a click on it toggles it
};

struct Control {
    QPointer<QWidget> widget;
    TMemProxy* proxy = nullptr;
    Kind kind = Kind::Knob;
    TNameObserver* names = nullptr; // name fields
    CAuxChild* send = nullptr;      // a bar of a send column (the widget is the column)
    ReverbKnob* handle = nullptr;   // a handle of a graph (the widget is the graph)
    int band = -1;                  // the band of an equaliser graph's handle
    bool readOnly = false;          // shown disabled
    // The object that binds the parameter: a window may drop and make one anew while the sweep goes
    // on (a strip binds the name of what its patch now feeds).
    QPointer<QObject> binding = nullptr;
};

#include "HeldPressSweep.inc"
#include "HistoryBetweenSteps.inc"

class ControlSweep : public editorstest::EveryWindowFixture, public HeldPressSweep<ControlSweep> {
    friend class HeldPressSweep<ControlSweep>;

protected:
    friend class HistoryBetweenSteps<ControlSweep>;
    HistoryBetweenSteps<ControlSweep> history{*this};
    ControlSweep() { keepSession = true; }
    void SetUp() override {
        EditorsFixture::SetUp();
        startWithEveryAddOn();
        goOnline();
        // Every patch change asks first: the sweep answers each question.
        prefs->setProperty(NS_Prefs::kConfirmPatch, true);
    }

    // ---- Menus ----
    void editMenu(const char* name) {
        QAction* action = nullptr;
        QList<QPair<QString, QAction*>> edit;
        leaves(menu(QStringLiteral("&Edit")), QString(), edit);
        for (const auto& e : edit)
            if (e.first.endsWith(QLatin1String(name)))
                action = e.second;
        ASSERT_NE(action, nullptr) << "no Edit > " << name;
        action->trigger();
        settle();
    }
    void undo() { editMenu("Undo"); }
    void redo() { editMenu("Redo"); }

    // ---- The session's changed mark and the undo store ----
    NS_Utilities::TDocuSaveLoad* document() const {
        return dynamic_cast<NS_Utilities::TDocuSaveLoad*>(api->MAPI_qself());
    }
    void markUnchanged() {
        if (auto* d = document())
            d->DSL_setDocumentDirty(false);
    }
    bool markedChanged() const {
        const NS_Utilities::TDocuSaveLoad* d = document();
        return d && d->DSL_documentDirty();
    }
    int undoSteps() const {
        auto* toral = dynamic_cast<ToralIMemAPI*>(api);
        return toral ? toral->undoStores().undoCount() : 0;
    }
    // Edit > Undo and Redo wait for the release of a button that holds a control.
    bool undoHeld() const {
        auto* toral = dynamic_cast<ToralIMemAPI*>(api);
        return toral && toral->undoStores().pressHeld();
    }

    // A press and a release at one point, without a move in between, is no edit: it leaves the whole
    // image as it was and adds no undo step.
    void checkStillPress(const QString& window, const Control& c, QPoint at) {
        if (!c.widget)
            return;
        api->MAPI_flushUndoBuffers();
        const MemoryImage before = readImage(api);
        QTest::mousePress(c.widget, Qt::LeftButton, Qt::NoModifier, at);
        if (c.widget)
            QTest::mouseRelease(c.widget, Qt::LeftButton, Qt::NoModifier, at);
        settle();
        if (!c.widget)
            return;
        const MemoryImage after = readImage(api);
        if (after != before)
            report(window, c, QStringLiteral("press"),
                   QStringLiteral("a press and release at %1,%2 without a move changes %3")
                       .arg(at.x())
                       .arg(at.y())
                       .arg(imageDifference(api, before, after)));
        else if (undoSteps() != 0)
            report(window, c, QStringLiteral("press"),
                   QStringLiteral("a press and release at %1,%2 without a move changes nothing but leaves "
                                  "%3 undo step(s)")
                       .arg(at.x())
                       .arg(at.y())
                       .arg(undoSteps()));
    }

    // After an edit that changed `before` into the image now: the session is marked changed, one
    // Edit > Undo brings back the whole image before it and one Edit > Redo the whole image after
    // it. Ends with the edit undone again. False when the control went away.
    bool checkUndoRedo(const QString& window, const Control& c, const QString& edit,
                       const MemoryImage& before) {
        const MemoryImage after = readImage(api);
        if (!markedChanged())
            report(window, c, QStringLiteral("changed mark"),
                   QStringLiteral("%1 changes %2 but does not mark the session changed")
                       .arg(edit, imageDifference(api, before, after, 2)));
        if (undoSteps() == 0)
            report(window, c, QStringLiteral("undo step"),
                   QStringLiteral("%1 changes %2 and leaves no undo step")
                       .arg(edit, imageDifference(api, before, after, 2)));
        undo();
        if (!c.widget)
            return false;
        const MemoryImage undone = readImage(api);
        if (undone != before)
            report(window, c, QStringLiteral("undo image"),
                   QStringLiteral("%1 then Edit > Undo: the image differs from before the edit: %2")
                       .arg(edit, imageDifference(api, before, undone)));
        redo();
        if (!c.widget)
            return false;
        const MemoryImage redone = readImage(api);
        if (redone != after)
            report(window, c, QStringLiteral("redo image"),
                   QStringLiteral("%1, Undo, then Edit > Redo: the image differs from after the edit: %2")
                       .arg(edit, imageDifference(api, after, redone)));
        undo();
        if (c.widget && undone == before && redone == after) {
            checkRulesAfterConsoleWrite(window, c, edit, before, after);
            if (c.widget)
                history.check(window, c, edit, before, after);
        }
        return bool(c.widget);
    }

    // ---- Rules beside a control ----
    // The parameters a control itself writes.
    std::vector<Address> ownAddresses(const Control& c) const {
        const TMemProxy* p = c.proxy;
        if (c.kind == Kind::Graph) {
            const auto [x, y] = axesOf(c);
            return {x, y};
        }
        std::vector<Address> own;
        for (int i = 0; i < (c.names ? c.names->words() : 1); ++i)
            own.push_back({p->element, short(p->param + i), p->channel});
        return own;
    }
    // The value of a parameter in an image.
    int valueIn(const MemoryImage& image, const Address& a) const {
        auto* toral = dynamic_cast<ToralIMemAPI*>(api);
        CMixerMemory* memory = toral ? toral->memory() : nullptr;
        CElement* element = memory ? memory->GetElement(std::uint32_t(a.element)) : nullptr;
        if (!element || !element->HasStorage())
            return 0;
        for (std::size_t i = 0; i < kAreaCount && i < image.areas.size(); ++i) {
            if (kImageAreas[i] != element->GetTag())
                continue;
            const std::uint8_t* base = memory->GetMemoryAddress(kImageAreas[i]);
            const std::uint8_t* column = element->GetCurrentParamPtr(std::uint32_t(a.param));
            if (!base || !column || column < base || column >= base + image.areas[i].size())
                return 0;
            const auto* copy = reinterpret_cast<const std::uint8_t*>(image.areas[i].constData());
            return ReadColumnValue(copy + (column - base), element->GetIndParamKind(std::uint32_t(a.param)),
                                   std::uint32_t(a.channel));
        }
        return 0;
    }
    // Values the console sends, stored as the memory interface stores what it receives: without
    // rules, not echoed. False when one does not arrive.
    bool storeAsIncoming(const std::vector<std::pair<Address, int>>& values) {
        if (!console)
            return false;
        // The console's change comes after the editor's values reached it, not across them: that
        // one is stored as it is (crossings are tested on their own, on an injected clock).
        console->waitUntilIdle();
        auto* toral = dynamic_cast<ToralIMemAPI*>(api);
        if (toral)
            toral->crossings().clear();
        const quint64 taken = toral ? toral->incomingChanges() : 0;
        for (const auto& [a, value] : values)
            console->sendParamChange(a.element, a.param, a.channel, value);
        // Every message taken in, not only the values there: the rules of the first one may set
        // the others' addresses while their messages are still on the way, to land after an Undo.
        return componenttest::waitUntil(
            [&] {
                settle();
                return (!toral || toral->incomingChanges() >= taken + values.size()) &&
                       std::all_of(values.begin(), values.end(), [&](const std::pair<Address, int>& v) {
                           return valueAt(v.first) == v.second;
                       });
            },
            3000);
    }
    // Puts the image back as it was, without rules, where it differs now.
    void storeBack(const MemoryImage& image) {
        std::vector<std::pair<Address, int>> values;
        for (const Address& a : changedAddresses(api, readImage(api), image, 256))
            values.emplace_back(a, valueIn(image, a));
        if (!values.empty())
            storeAsIncoming(values);
    }
    // Every rule holds on these parameters: writing each one's value again through the ordinary
    // path changes nothing. What such a write changes is reported, and put back as it was.
    void checkRulesHold(const QString& window, const Control& c, const QString& what,
                        const std::vector<Address>& restored) {
        quietLink();
        // Not sent: the console holds these values already, and its answers would land later.
        const MemoryImage now = readImage(api);
        const unsigned flags = api->MAPI_dirtyAllFlags(nullptr);
        for (const Address& a : restored)
            api->MAPI_setIndParam(a.element, a.param, short(a.channel), valueAt(a), flags,
                                  IMemAPI::eNoPostAction);
        settle();
        const MemoryImage rewritten = readImage(api);
        if (rewritten == now)
            return;
        report(window, c, QStringLiteral("rules after console write"),
               QStringLiteral("%1: writing the restored values again through the ordinary path changes %2")
                   .arg(what, imageDifference(api, now, rewritten)));
        storeBack(now);
    }

    // An edit of a control whose rules write beside it (in this edit or in another of the same
    // control), then a console change of one of those neighbours, to either end as the console's
    // own rules allow it and as the memory interface stores what the console sends: after Undo and
    // after Redo every restored parameter holds what the rules allow. Starts and ends with the edit
    // undone; the console's change is taken back as it came.
    std::vector<Address> neighbours; // of the control being swept
    // The console's answers to the questions a crossing raised come late on a slow machine: the link
    // is quiet and every question answered before a check reads the memory or the next one starts.
    void quietLink() {
        auto* toral = dynamic_cast<ToralIMemAPI*>(api);
        componenttest::waitUntil(
            [&] {
                settle();
                return (!console || console->quiet()) && (!toral || toral->crossings().openQuestions() == 0);
            },
            5000);
        settle();
    }
    void checkRulesAfterConsoleWrite(const QString& window, const Control& c, const QString& edit,
                                     const MemoryImage& before, const MemoryImage& after) {
        rulesAfterConsoleWrite(window, c, edit, before, after);
        quietLink();
        if (c.widget && readImage(api) != before) {
            storeBack(before);
            quietLink();
        }
    }
    void rulesAfterConsoleWrite(const QString& window, const Control& c, const QString& edit,
                                const MemoryImage& before, const MemoryImage& after) {
        const std::vector<Address> own = ownAddresses(c);
        const std::vector<Address> edited = changedAddresses(api, before, after);
        for (const Address& a : edited)
            if (std::find(own.begin(), own.end(), a) == own.end() &&
                std::find(neighbours.begin(), neighbours.end(), a) == neighbours.end())
                neighbours.push_back(a);
        if (neighbours.empty())
            return;
        ++rulesChecked;
        const unsigned flags = api->MAPI_dirtyAllFlags(nullptr);
        const std::vector<Address> tried(neighbours.begin(),
                                         neighbours.begin() + std::min<std::size_t>(2, neighbours.size()));
        for (const Address& n : tried) {
            for (const bool top : {false, true}) {
                redo();
                if (!c.widget)
                    return;
                if (readImage(api) != after) {
                    undo();
                    return;
                }
                // What the console's rules make of the change, found by the same rules here.
                const int target =
                    top ? api->MAPI_getIndParamMax(n.element, n.param, short(n.channel), nullptr)
                        : api->MAPI_getIndParamMin(n.element, n.param, short(n.channel), nullptr);
                api->MAPI_setIndParam(n.element, n.param, short(n.channel), target, flags,
                                      IMemAPI::eNoPostAction);
                settle();
                const std::vector<Address> sent = changedAddresses(api, after, readImage(api));
                std::vector<std::pair<Address, int>> values;
                for (const Address& a : sent)
                    values.emplace_back(a, valueAt(a));
                storeBack(after);
                if (sent.empty() || readImage(api) != after || !storeAsIncoming(values)) {
                    storeBack(after);
                    undo();
                    if (readImage(api) != before)
                        return;
                    continue;
                }
                const QString wrote = QStringLiteral("%1, a console change of %2 ch %3 to %4")
                                          .arg(edit, addressName(n.element, n.param))
                                          .arg(n.channel)
                                          .arg(valueAt(n));
                std::vector<Address> restored = edited;
                for (const Address& a : sent)
                    if (std::find(restored.begin(), restored.end(), a) == restored.end())
                        restored.push_back(a);
                undo();
                if (!c.widget)
                    return;
                checkRulesHold(window, c, wrote + QStringLiteral(", then Undo"), restored);
                redo();
                if (!c.widget)
                    return;
                checkRulesHold(window, c, wrote + QStringLiteral(", Undo, then Redo"), restored);
                undo();
                if (!c.widget)
                    return;
                quietLink();
                storeBack(before);
                if (readImage(api) != before)
                    return;
            }
        }
    }

    int redoSteps() const {
        auto* toral = dynamic_cast<ToralIMemAPI*>(api);
        return toral ? toral->undoStores().redoCount() : 0;
    }

    // After a new edit that turned `before` into the image now, with something undone before it:
    // Edit > Redo has nothing to bring back. A Redo that changes the image is taken back by one
    // Undo, so that the edit stays the last step.
    void checkNothingToRedo(const QString& window, const Control& c, const QString& edit) {
        const MemoryImage now = readImage(api);
        const int waiting = redoSteps();
        redo();
        if (!c.widget)
            return;
        const MemoryImage redone = readImage(api);
        if (redone != now) {
            report(window, c, QStringLiteral("redo after edit"),
                   QStringLiteral("%1 after an Undo, then Edit > Redo brings back what was undone: %2")
                       .arg(edit, imageDifference(api, now, redone)));
            undo();
        } else if (waiting != 0)
            report(window, c, QStringLiteral("redo after edit"),
                   QStringLiteral("%1 after an Undo leaves %2 step(s) to redo").arg(edit).arg(waiting));
    }

    // Where a click at a point of the screen lands: on the pop-up open there (a list or a menu takes
    // every click while it is open), else on the control.
    static QWidget* receiverOf(QWidget* control, const QPoint& global, QPoint* local) {
        QWidget* target = control;
        if (QWidget* popup = QApplication::activePopupWidget()) {
            QWidget* child = popup->childAt(popup->mapFromGlobal(global));
            target = child ? child : popup;
        }
        *local = target->mapFromGlobal(global);
        return target;
    }
    // Closes what a click left open: a pop-up list or menu, an entry field.
    static void closeLeftOpen() {
        for (int i = 0; i < 4 && QApplication::activePopupWidget(); ++i) {
            QApplication::activePopupWidget()->close();
            settle();
        }
        if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            field && field->isVisible()) {
            QTest::keyClick(field, Qt::Key_Escape);
            settle();
        }
    }

    // A double-click at a point, as the desktop delivers it (a press, a release, a double-click
    // event in place of the second press, a release), is two clicks: Undo steps back through the
    // states the clicks left, one at a time, to the image before; a click that changed nothing
    // takes no step.
    void checkDoubleClick(const QString& window, const Control& c, QPoint at, bool afterUndo = false) {
        if (!c.widget)
            return;
        if (!afterUndo || undoSteps() != 0)
            api->MAPI_flushUndoBuffers();
        const int undoneBefore = redoSteps();
        const MemoryImage s0 = readImage(api);
        const QPoint global = c.widget->mapToGlobal(at);
        QTest::mousePress(c.widget, Qt::LeftButton, Qt::NoModifier, at);
        if (c.widget)
            QTest::mouseRelease(c.widget, Qt::LeftButton, Qt::NoModifier, at);
        settle();
        if (!c.widget)
            return;
        const MemoryImage s1 = readImage(api);
        if (undoneBefore != 0 && s1 != s0 && redoSteps() != 0)
            report(window, c, QStringLiteral("redo after edit"),
                   QStringLiteral("a click after an Undo leaves %1 step(s) to redo").arg(redoSteps()));
        QPoint local;
        QPointer<QWidget> target = receiverOf(c.widget, global, &local);
        QMouseEvent second(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
        QCoreApplication::sendEvent(target, &second);
        if (target) {
            QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(target, &release);
        }
        settle();
        closeLeftOpen();
        if (!c.widget)
            return;
        const MemoryImage s2 = readImage(api);
        std::vector<const MemoryImage*> states{&s0};
        for (const MemoryImage* s : {&s1, &s2})
            if (*s != *states.back())
                states.push_back(s);
        for (std::size_t k = states.size() - 1; k >= 1; --k) {
            undo();
            if (!c.widget)
                return;
            const MemoryImage now = readImage(api);
            if (now != *states[k - 1]) {
                report(window, c, QStringLiteral("double-click"),
                       QStringLiteral("a double-click at %1,%2, then Undo %3 of %4: the image differs from "
                                      "the state before the %5 click: %6")
                           .arg(at.x())
                           .arg(at.y())
                           .arg(states.size() - k)
                           .arg(states.size() - 1)
                           .arg(k == 1 ? QStringLiteral("first") : QStringLiteral("second"))
                           .arg(imageDifference(api, *states[k - 1], now)));
                // Back to the image before as far as Undo goes.
                for (int more = 0; more < 3 && c.widget && readImage(api) != s0 && undoSteps() > 0; ++more)
                    undo();
                return;
            }
        }
        if (states.size() == 1 && undoSteps() != 0)
            report(window, c, QStringLiteral("double-click"),
                   QStringLiteral("a double-click at %1,%2 changes nothing but leaves %3 undo step(s)")
                       .arg(at.x())
                       .arg(at.y())
                       .arg(undoSteps()));
    }

    // The change of the smallest write that moves a parameter from its value now toward one side
    // (a parameter may store coarser steps than a pixel's worth); 0 where it cannot move that way.
    // Looked at without telling the console, and set back.
    int stepOf(const Address& a, int direction) {
        const int from = valueAt(a);
        const int lowest = api->MAPI_getIndParamMin(a.element, a.param, short(a.channel), nullptr);
        const int highest = api->MAPI_getIndParamMax(a.element, a.param, short(a.channel), nullptr);
        const unsigned flags = api->MAPI_dirtyAllFlags(nullptr);
        int step = 0;
        for (int k = 1; k <= 64 && step == 0; ++k) {
            const qint64 v = from + qint64(direction) * k;
            if (v < lowest || v > highest)
                break;
            api->MAPI_setIndParam(a.element, a.param, short(a.channel), int(v), flags,
                                  IMemAPI::eNoPostAction);
            step = std::abs(valueAt(a) - from);
        }
        api->MAPI_setIndParam(a.element, a.param, short(a.channel), from, flags, IMemAPI::eNoPostAction);
        settle();
        return step;
    }

    // Pressed at an offset from where the control is held and moved by one pixel the way that
    // raises it, then released: the value moves by at most one pixel's worth, that way; it never
    // jumps to where the pointer is.
    void checkPixelMove(const QString& window, const Control& c) {
        QWidget* w = c.widget;
        auto* fader = qobject_cast<CFader*>(w);
        auto* dial = qobject_cast<CDial*>(w);
        auto* text = qobject_cast<CTextSlider*>(w);
        auto* column = qobject_cast<CCompositeAux*>(w);
        QPoint press, step;
        if (fader) {
            const QRect r = fader->sliderRect();
            const bool vertical = fader->orientation() == Qt::Vertical;
            press = r.center() + (vertical ? QPoint(0, r.height() / 3) : QPoint(-r.width() / 3, 0));
            step = vertical ? QPoint(0, -1) : QPoint(1, 0);
        } else if (dial) {
            press = w->rect().center() + QPoint(0, -w->height() * 2 / 5); // on the rim, at the top
            step = QPoint(1, 0);                                          // clockwise
        } else if (text) {
            press = w->rect().center() + QPoint(0, w->height() / 4);
            step = QPoint(0, -1);
        } else if (column && c.send) {
            const QRect bar = c.send->rect();
            press = QPoint(bar.left() + bar.width() / 5, bar.center().y()); // short of where the bar ends
            step = QPoint(1, 0);
        } else {
            return;
        }
        TMemProxy* p = c.proxy;
        const Address own{p->element, p->param, p->channel};
        const int steps[2] = {fader ? stepOf(own, -1) : 0, fader ? stepOf(own, 1) : 0};
        if (!c.widget)
            return;
        api->MAPI_flushUndoBuffers();
        const int before = stored(p);
        const QString shownBefore = readout(c);
        const int frameBefore = fader ? frameOf(c) : 0;
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, press);
        if (c.widget)
            sendMove(w, press + step);
        if (c.widget)
            QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, press + step);
        settle();
        if (!c.widget)
            return;
        const int after = stored(p);
        if (after == before)
            return;
        int low = 0, high = 0;
        rangeOf(c, &low, &high);
        QString fault;
        if (fader) {
            // A pixel, or the parameter's smallest step where that spans more pixels.
            const int moved = frameOf(c) - frameBefore; // pixels, up or right
            const bool smallest = std::abs(after - before) == steps[after > before ? 1 : 0];
            if (moved < 0 || (moved > 1 && !smallest))
                fault = QStringLiteral("the handle moves %1 px").arg(moved);
        } else if (dial) {
            // On the rim a pixel turns the knob by the angle it spans there, plus a value's step.
            const double radius = std::max(1.0, w->height() * 2.0 / 5.0);
            const double allowed = std::atan2(1.0, radius) * 180.0 / M_PI +
                                   2 * DialGeometry::kStopDegrees / std::max(1, high - low) + 0.5;
            const double turned = std::abs(DialGeometry::angleOfValue(after, low, high) -
                                           DialGeometry::angleOfValue(before, low, high));
            if (turned > allowed)
                fault = QStringLiteral("the knob turns %1 degrees (a pixel's worth: %2)")
                            .arg(turned, 0, 'f', 1)
                            .arg(allowed, 0, 'f', 1);
        } else if (text) {
            const qint64 range = qint64(high) - low;
            const int allowed = range >= 1000 ? 100 : range >= 127 ? 10 : 1;
            if (std::abs(after - before) > allowed)
                fault = QStringLiteral("the value moves %1 (a pixel's worth: %2)")
                            .arg(after - before)
                            .arg(allowed);
        } else {
            int minimum = 0, maximum = 0;
            c.send->range(&minimum, &maximum);
            const int width = std::max(1, column->thumbImage().width());
            const int allowed = int(std::ceil(double(qint64(maximum) - minimum) / width));
            if (after < before || after - before > allowed)
                fault = QStringLiteral("the level moves %1 (a pixel's worth: %2)")
                            .arg(after - before)
                            .arg(allowed);
        }
        if (fault.isEmpty() && !column) {
            const Way way = wayOf(shownBefore, readout(c), before, after, low, high);
            if (way == Way::Down)
                fault = QStringLiteral("the readout goes down");
        }
        if (!fault.isEmpty())
            report(window, c, QStringLiteral("pixel move"),
                   QStringLiteral("pressed at %1,%2 and moved by %3,%4: %5 \"%6\" -> %7 \"%8\": %9")
                       .arg(press.x())
                       .arg(press.y())
                       .arg(step.x())
                       .arg(step.y())
                       .arg(before)
                       .arg(shownBefore)
                       .arg(after)
                       .arg(readout(c), fault));
        undo();
        if (c.widget && stored(p) != before)
            setStored(p, before);
    }

    // ---- Finding controls ----
    QList<Control> controlsOf(QWidget* editor) {
        QList<Control> found;
        for (QObject* object : editor->findChildren<QObject*>()) {
            auto* proxy = dynamic_cast<TMemProxy*>(object);
            if (auto* names = qobject_cast<TNameObserver*>(object)) {
                auto* field = qobject_cast<QLineEdit*>(names->parent());
                if (field && field->isVisibleTo(editor) && field->isEnabled() && !field->isReadOnly() &&
                    names->memAPIReady())
                    found.append({field, names, Kind::Name, names});
                continue;
            }
            if (!proxy || !object->isWidgetType() || !proxy->memAPIReady() || !proxy->mConnected ||
                proxy->disabledUI())
                continue;
            auto* widget = static_cast<QWidget*>(object);
            if (!widget->isVisibleTo(editor))
                continue;
            if (qobject_cast<CMeter*>(widget)) // a meter shows levels; nothing to turn
                continue;
            Control c{widget, proxy, Kind::Knob};
            // The equaliser graph's band handles (drawn only on a graph wide enough) and the pan pad.
            if (auto* graph = qobject_cast<CEqCurve*>(widget)) {
                if (widget->isEnabled() && graph->width() >= CEqCurve::kHandleMinimumWidth)
                    for (int band = 0; band < 4; ++band) {
                        Control h{widget, proxy, Kind::Graph};
                        h.band = band;
                        found.append(h);
                    }
                continue;
            }
            if (qobject_cast<CSurround*>(widget)) {
                if (widget->isEnabled())
                    found.append({widget, proxy, Kind::Graph});
                continue;
            }
            if (qobject_cast<CFader*>(widget))
                c.kind = Kind::Fader;
            else if (qobject_cast<CTextSlider*>(widget))
                c.kind = Kind::TextSlider;
            else if (qobject_cast<CPopup*>(widget))
                c.kind = Kind::Popup;
            else if (qobject_cast<CPullDownMenu*>(widget))
                c.kind = Kind::PullDown;
            else if (qobject_cast<COnOffButton*>(widget) || qobject_cast<CRadioButton*>(widget))
                c.kind = Kind::Button;
            else if (!qobject_cast<CDial*>(widget))
                continue;
            // A control shown disabled takes no input: only the exceptions may. A button shown
            // disabled says that its choice does not apply now.
            if (!widget->isEnabled() &&
                (c.kind == Kind::Button || c.kind == Kind::Popup || c.kind == Kind::PullDown))
                continue;
            c.readOnly = !widget->isEnabled();
            found.append(c);
        }
        // The handles of the reverb graphs: one widget draws them, each handle binds its parameter.
        for (CReverbGraph* graph : editor->findChildren<CReverbGraph*>()) {
            if (!graph->isVisibleTo(editor) || !graph->isEnabled())
                continue;
            for (ReverbKnob* handle : graph->knobs())
                if (handle->memAPIReady() && handle->mConnected && handle->IsEnabled())
                    found.append({graph, handle, Kind::Handle, nullptr, nullptr, handle});
        }
        // The bars of the send columns: one widget draws them, each bar binds its own send.
        for (CCompositeAux* column : editor->findChildren<CCompositeAux*>()) {
            if (!column->isVisibleTo(editor) || !column->isEnabled())
                continue;
            for (int i = 0; i < column->numChildren(); ++i) {
                CAuxChild* send = column->send(i);
                if (send && send->memAPIReady() && send->mConnected && !send->isHidden() &&
                    !send->isFixed() && column->rect().contains(send->rect()) && send->rect().width() > 0)
                    found.append({column, send, Kind::Send, nullptr, send});
            }
        }
        for (Control& c : found)
            c.binding = c.names    ? static_cast<QObject*>(c.names)
                        : c.send   ? static_cast<QObject*>(c.send)
                        : c.handle ? static_cast<QObject*>(c.handle)
                                   : static_cast<QObject*>(c.widget.data());
        return found;
    }

    int stored(const TMemProxy* p) const {
        return api->MAPI_getIndParam(p->element, p->param, p->channel, false, nullptr);
    }
    int minimumOf(const TMemProxy* p) const {
        return api->MAPI_getIndParamMin(p->element, p->param, p->channel, nullptr);
    }
    int maximumOf(const TMemProxy* p) const {
        return api->MAPI_getIndParamMax(p->element, p->param, p->channel, nullptr);
    }
    static int tableIdOf(const Control& c) {
        if (auto* d = qobject_cast<CDial*>(c.widget))
            return d->tableId();
        if (auto* f = qobject_cast<CFader*>(c.widget))
            return f->tableId();
        if (auto* t = qobject_cast<CTextSlider*>(c.widget))
            return t->useTableId() ? t->tableId() : -1000;
        return -1000;
    }

    // The label that shows a control's value: of the labels whose text follows the value, the
    // nearest; null when none follows (its readout is then the text the control gives out). A
    // blank label beside a control that gives out a text is a readout that shows nothing.
    QHash<const QWidget*, QPointer<QLabel>> readoutLabels;
    void findReadoutLabel(const QString& window, const Control& c, int low, int high) {
        if (!c.widget || c.send || c.handle || readoutLabels.contains(c.widget))
            return;
        readoutLabels.insert(c.widget, nullptr);
        const QList<QLabel*> labels = c.widget->window()->findChildren<QLabel*>();
        const int original = stored(c.proxy);
        QHash<QLabel*, QString> before;
        setQuiet(c.proxy, low);
        for (QLabel* l : labels)
            before.insert(l, l->text());
        setQuiet(c.proxy, high);
        const QString given = readout(c);
        const QPoint centre = c.widget->mapTo(c.widget->window(), c.widget->rect().center());
        auto distance = [&](QLabel* l) {
            return (l->mapTo(c.widget->window(), l->rect().center()) - centre).manhattanLength();
        };
        QLabel* best = nullptr;
        QLabel* blank = nullptr;
        for (QLabel* l : labels) {
            if (!c.widget || !l->isVisible() || l == c.widget)
                continue;
            if (l->text() != before.value(l) && (!best || distance(l) < distance(best)))
                best = l;
            if (qobject_cast<CLabelDisplay*>(l) && l->text().trimmed().isEmpty() &&
                before.value(l).trimmed().isEmpty() && l->pixmap(Qt::ReturnByValue).isNull() &&
                distance(l) < 60 && (!blank || distance(l) < distance(blank)))
                blank = l;
        }
        setQuiet(c.proxy, original);
        if (best)
            readoutLabels.insert(c.widget, best);
        else if (blank && !given.trimmed().isEmpty())
            report(window, c, QStringLiteral("readout"),
                   QStringLiteral("the label beside it (%1) stays blank; the control gives \"%2\"")
                       .arg(blank->objectName(), given));
    }

    // What the control shows now: the label that follows it, else the text it gives its readout.
    QString readout(const Control& c) {
        if (QLabel* label = readoutLabels.value(c.widget)) {
            // A note value shows as a picture: read as an entry of a list.
            if (label->text().isEmpty() && !label->pixmap(Qt::ReturnByValue).isNull())
                return QStringLiteral("[picture]");
            return label->text();
        }
        QString text;
        if (auto* t = qobject_cast<CTextSlider*>(c.widget)) {
            t->forceUpdate();
            return t->valueText();
        }
        QMetaObject::Connection connection, picture;
        bool pictured = false;
        if (auto* d = qobject_cast<CDial*>(c.widget)) {
            connection =
                QObject::connect(d, &CDial::textualValueChange, [&text](const QString& t) { text = t; });
            picture = QObject::connect(d, &CDial::pixmapValueChange,
                                       [&pictured](const QPixmap& p) { pictured = !p.isNull(); });
            d->triggerEmitValueChanged(false);
        } else if (auto* f = qobject_cast<CFader*>(c.widget)) {
            connection =
                QObject::connect(f, &CFader::textualValueChange, [&text](const QString& t) { text = t; });
            f->emit_textualValueChange();
        } else if (c.send) {
            return QString::number(c.send->value()); // a bar shows its length
        }
        QObject::disconnect(connection);
        QObject::disconnect(picture);
        // A readout drawn as a picture is read as an entry of a list.
        return text.isEmpty() && pictured ? QStringLiteral("[picture]") : text;
    }
    // The texts the control's table has for the stored value, or none when it has no table.
    std::optional<QString> tableText(const Control& c, int value) {
        const int id = tableIdOf(c);
        QStringList texts;
        // Effect parameters read through the effect engine, not a value table.
        if (id < 0 || c.proxy->element == elem::kEffect || api->MAPI_stringList(id, &texts) != 0)
            return std::nullopt;
        const int min = minimumOf(c.proxy);
        const int index = (c.kind == Kind::Knob && min < 0) ? value - min : value;
        if (index < 0 || index >= texts.size())
            return QString(); // outside the table
        return texts.at(index);
    }
    // A readout as the table has it: the engine's infinity mark shown as the sign.
    static QString asShown(QString text) {
        text.replace(QLatin1String("Inf"), QString(QChar(0x221E)));
        return text.trimmed();
    }
    int frameOf(const Control& c) const {
        // An inverted knob's strip runs the other way: its frames count down as the pointer turns up.
        if (auto* d = qobject_cast<CDial*>(c.widget))
            return d->nSubImages() > 1
                       ? (d->inverted() ? d->nSubImages() - d->currentIndex() : d->currentIndex())
                       : -1;
        if (auto* f = qobject_cast<CFader*>(c.widget)) {
            const QRect r = f->sliderRect();
            return f->orientation() == Qt::Vertical ? -r.center().y() : r.center().x();
        }
        return -1;
    }

    // ---- Input ----
    static void sendMove(QWidget* w, const QPoint& at, Qt::MouseButton held = Qt::LeftButton) {
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &move);
    }
    // Where a drag takes hold of a control: a fader's handle, the end of a send's bar, the middle of
    // the rest.
    static QPoint grabPoint(const Control& c) {
        QWidget* w = c.widget;
        if (auto* f = qobject_cast<CFader*>(w))
            return f->sliderRect().center();
        if (c.send) {
            // A bar takes the value under the pointer: grab it where it ends.
            int min = 0, max = 0;
            c.send->range(&min, &max);
            const QRect bar = c.send->rect();
            const double part = max > min ? double(c.send->value() - min) / double(max - min) : 0.0;
            return QPoint(bar.left() + int(part * bar.width()), bar.center().y());
        }
        if (c.handle)
            return c.handle->knobRect().center();
        return w->rect().center();
    }
    void dragUp(const Control& c) {
        QWidget* w = c.widget;
        const QPoint from = grabPoint(c);
        QPoint step(0, -10);
        if (auto* f = qobject_cast<CFader*>(w); f && f->orientation() == Qt::Horizontal)
            step = QPoint(10, 0);
        if (c.send)
            step = QPoint(3, 0); // along the bar, to the right
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
        QPoint at = from;
        for (int i = 0; i < 4 && c.widget; ++i) {
            at += step;
            sendMove(w, at);
        }
        if (c.widget)
            QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }
    void wheelUp(const Control& c) {
        QWidget* w = c.widget;
        const QPoint at = c.send ? c.send->rect().center() : w->rect().center();
        QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &wheel);
        settle();
    }
    void setStored(const TMemProxy* p, int value) {
        api->MAPI_setIndParam(p->element, p->param, p->channel, value, api->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::ePostToConsole);
        settle();
    }

    // ---- The checks ----
    QString checkPrefix; // names the checks of a pass apart ("slider ": typing over a text slider)
    void report(const QString& window, const Control& c, const QString& checkName, const QString& what) {
        const QString check = checkPrefix + checkName;
        const QString address = addressName(c.proxy->element, c.proxy->param);
        const QString key = window + QLatin1Char('|') + address + QLatin1Char('|') + check;
        if (const Entry* e = find(std::begin(kExceptions), std::end(kExceptions), window, address, check)) {
            exceptionSeen.insert(e);
            return;
        }
        // Every pending entry that names the fault is seen: a narrow one stays when a wider one goes.
        bool pending = false;
        for (const Entry& p : kPending)
            if (matches(p.window, window) && matches(p.address, address) && QLatin1String(p.check) == check) {
                pendingSeen.insert(&p);
                pending = true;
            }
        if (pending)
            return;
        for (const Waiting& w : kWaiting)
            if (check == QLatin1String(w.check) && matches(w.address, address)) {
                waiting[QString::fromLatin1(w.waitsFor)].insert(key, QStringLiteral("%1 %2 ch %3: %4: %5")
                                                                         .arg(window, address)
                                                                         .arg(c.proxy->channel)
                                                                         .arg(check, what));
                return;
            }
        if (!caught.contains(key))
            caught.insert(key, QStringLiteral("%1 %2 ch %3 (%4): %5: %6")
                                   .arg(window, address)
                                   .arg(c.proxy->channel)
                                   .arg(c.widget ? c.widget->objectName() : QString(), check, what));
    }

    // Sweeps one control and leaves its parameter as it found it, so that no later control meets a
    // state that this one left (the flex 15 equaliser takes only 15 bands off 0 dB).
    void sweepValue(const QString& window, const Control& c) {
        const int original = stored(c.proxy);
        checkValue(window, c);
        if (stored(c.proxy) != original)
            setStored(c.proxy, original);
    }
    // The range both the memory and the control take: a control may show less than the memory
    // stores (a knob that stops at the last text of its table).
    void rangeOf(const Control& c, int* low, int* high) const {
        *low = minimumOf(c.proxy);
        *high = maximumOf(c.proxy);
        if (auto* slider = qobject_cast<QAbstractSlider*>(c.widget)) {
            *low = std::max(*low, slider->minimum());
            *high = std::min(*high, slider->maximum());
        }
    }
    // Sets a value for looking at the control only: the console is not told, and the value the
    // sweep found is set back the same way.
    void setQuiet(const TMemProxy* p, int value) {
        api->MAPI_setIndParam(p->element, p->param, p->channel, value, api->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::eNoPostAction);
        settle();
    }

    void checkValue(const QString& window, const Control& c) {
        TMemProxy* p = c.proxy;
        const int min = minimumOf(p), max = maximumOf(p);
        {
            int low = 0, high = 0;
            rangeOf(c, &low, &high);
            if (high > low)
                findReadoutLabel(window, c, low, high);
        }
        // The readout as the window opened.
        {
            const int v = stored(p);
            const QString shown = readout(c);
            const std::optional<QString> expected = tableText(c, v);
            if (expected && expected->isEmpty())
                report(window, c, QStringLiteral("range"),
                       QStringLiteral("stored %1 is outside its table").arg(v));
            if (shown.trimmed().isEmpty())
                report(window, c, QStringLiteral("readout"),
                       QStringLiteral("blank for %1%2")
                           .arg(v)
                           .arg(expected ? QStringLiteral(" (table: \"%1\")").arg(*expected) : QString()));
            if (looksLikeResource(shown))
                report(window, c, QStringLiteral("readout"),
                       QStringLiteral("shows a resource name \"%1\"").arg(shown));
        }
        int low = 0, high = 0;
        rangeOf(c, &low, &high);
        if (high <= low)
            return;
        // Where the readout falls as the stored value rises, the middle rounds toward the stored top:
        // a control of two values then starts from the one that can go up.
        setQuiet(p, low);
        const std::optional<double> nLow = c.widget ? shownNumber(readout(c)) : std::nullopt;
        setQuiet(p, high);
        const std::optional<double> nHigh = c.widget ? shownNumber(readout(c)) : std::nullopt;
        if (!c.widget)
            return;
        const bool falls = nLow && nHigh && *nHigh < *nLow;
        const int mid = low + (high - low + (falls ? 1 : 0)) / 2;
        setStored(p, mid);
        checkStillPress(window, c, c.widget ? grabPoint(c) : QPoint());
        checkDoubleClick(window, c, c.widget ? grabPoint(c) : QPoint());
        if (c.widget)
            checkPixelMove(window, c);
        if (c.widget)
            checkFaderMoves(window, c);
        if (c.widget)
            checkHeldPress(window, c, grabPoint(c), raisingStep(c));
        // The whole image is checked on the first move that changes the value: one undo and redo a control.
        bool imageChecked = false;
        for (const bool wheel : {false, true}) {
            const QString move =
                wheel ? (c.kind == Kind::Send ? QStringLiteral("send wheel") : QStringLiteral("wheel"))
                : c.kind == Kind::Knob ? QStringLiteral("knob drag")
                                       : QStringLiteral("drag");
            setStored(p, mid);
            if (!c.widget)
                return;
            if (!imageChecked) // a checked edit was undone: its Redo waits, for the next edit to drop
                api->MAPI_flushUndoBuffers();
            const int before = stored(p);
            const QString shownBefore = readout(c);
            const int frameBefore = frameOf(c);
            markUnchanged();
            const MemoryImage imageBefore = imageChecked ? MemoryImage() : readImage(api);
            wheel ? wheelUp(c) : dragUp(c);
            if (!c.widget)
                return;
            const int after = stored(p);
            const QString shownAfter = readout(c);
            const int frameAfter = frameOf(c);
            if (after == before) {
                QString range = QStringLiteral("stored range %1..%2").arg(min).arg(max);
                if (auto* slider = qobject_cast<QAbstractSlider*>(c.widget))
                    range += QStringLiteral(", control %1..%2").arg(slider->minimum()).arg(slider->maximum());
                report(window, c, move,
                       QStringLiteral("does not move the value (%1, \"%2\"; %3)")
                           .arg(before)
                           .arg(shownBefore, range));
                continue;
            }
            const Way way = wayOf(shownBefore, shownAfter, before, after, low, high);
            if (way == Way::Unreadable)
                report(window, c, move + QStringLiteral(" direction"),
                       QStringLiteral("the readout does not say which way it went: %1 \"%2\" -> %3 \"%4\"")
                           .arg(before)
                           .arg(shownBefore)
                           .arg(after)
                           .arg(shownAfter));
            if (way == Way::Down)
                report(window, c, move,
                       QStringLiteral("goes down: %1 \"%2\" -> %3 \"%4\"")
                           .arg(before)
                           .arg(shownBefore)
                           .arg(after)
                           .arg(shownAfter));
            if (after < min || after > max)
                report(window, c, QStringLiteral("range"),
                       QStringLiteral("stored %1 outside %2..%3").arg(after).arg(min).arg(max));
            const std::optional<QString> expected = tableText(c, after);
            if (expected && expected->isEmpty())
                report(window, c, QStringLiteral("range"),
                       QStringLiteral("stored %1 is outside its table").arg(after));
            else if (shownAfter.trimmed().isEmpty())
                report(window, c, QStringLiteral("readout"), QStringLiteral("blank for %1").arg(after));
            else if (expected && asShown(shownAfter) != asShown(*expected))
                report(window, c, QStringLiteral("readout"),
                       QStringLiteral("shows \"%1\" for %2, its table \"%3\"")
                           .arg(shownAfter)
                           .arg(after)
                           .arg(*expected));
            if (looksLikeResource(shownAfter))
                report(window, c, QStringLiteral("readout"),
                       QStringLiteral("shows a resource name \"%1\"").arg(shownAfter));
            if (frameBefore >= 0 && frameAfter >= 0 && way == Way::Up && frameAfter < frameBefore)
                report(window, c, QStringLiteral("pointer"),
                       QStringLiteral("the picture moves against the readout (%1 -> %2)")
                           .arg(frameBefore)
                           .arg(frameAfter));
            if (!imageChecked) {
                imageChecked = true;
                if (!checkUndoRedo(window, c, move, imageBefore))
                    return;
            } else {
                // The drag was undone before this edit.
                checkNothingToRedo(window, c, move);
                if (!c.widget)
                    return;
                undo();
            }
            if (!c.widget)
                return;
            if (stored(p) != before)
                report(window, c, move + QStringLiteral(" undo"),
                       QStringLiteral("Edit > Undo leaves %1 (was %2)").arg(stored(p)).arg(before));
        }
        if (c.widget)
            checkPointer(window, c);
        if (c.widget)
            checkHomeEnd(window, c);
    }

    // The pointer over the whole range: the knob's painted picture turns clockwise, the fader's
    // handle moves up (or right), as the readout rises.
    void checkPointer(const QString& window, const Control& c) {
        auto* dial = qobject_cast<CDial*>(c.widget);
        auto* fader = qobject_cast<CFader*>(c.widget);
        if (!dial && !fader)
            return;
        int low = 0, high = 0;
        rangeOf(c, &low, &high);
        const int original = stored(c.proxy);
        const int count = int(std::min<qint64>(7, qint64(high) - low + 1));
        if (count < 2)
            return;
        std::vector<int> values;
        std::vector<QString> texts;
        std::vector<QImage> pictures;
        std::vector<double> place;
        for (int i = 0; i < count && c.widget; ++i) {
            const int v = int(low + (qint64(high) - low) * i / (count - 1));
            setQuiet(c.proxy, v);
            if (!c.widget)
                return;
            values.push_back(v);
            texts.push_back(readout(c));
            if (dial)
                pictures.push_back(dial->grab().toImage().convertToFormat(QImage::Format_RGB32));
            else {
                const QPoint centre = fader->sliderRect().center();
                place.push_back(fader->orientation() == Qt::Vertical ? -centre.y() : centre.x());
            }
        }
        setQuiet(c.proxy, original);
        if (!c.widget)
            return;
        if (dial)
            place = pointerAngles(pictures);
        // The readout's order of the values: by its numbers where it has them (a readout may run
        // against the stored value), else by the list's order.
        std::vector<int> order(values.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        int numbered = 0;
        for (const QString& t : texts)
            numbered += shownNumber(t).has_value();
        if (numbered == int(texts.size()))
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return *shownNumber(texts[a]) < *shownNumber(texts[b]); });
        const double tolerance = dial ? 8.0 : 1.0;
        const int first = order.front(), last = order.back();
        QString trail;
        for (int i : order)
            trail +=
                QStringLiteral(" \"%1\"@%2").arg(texts[std::size_t(i)]).arg(place[std::size_t(i)], 0, 'f', 0);
        if (!std::isfinite(place[std::size_t(first)]) || !std::isfinite(place[std::size_t(last)]) ||
            place[std::size_t(last)] - place[std::size_t(first)] < 2 * tolerance) {
            report(window, c, QStringLiteral("pointer"),
                   QStringLiteral("the %1 does not rise from the lowest readout to the highest:%2")
                       .arg(dial ? QStringLiteral("painted pointer") : QStringLiteral("handle"), trail));
            return;
        }
        for (std::size_t k = 1; k < order.size(); ++k) {
            const double a = place[std::size_t(order[k - 1])], b = place[std::size_t(order[k])];
            if (std::isfinite(a) && std::isfinite(b) && b < a - tolerance) {
                report(window, c, QStringLiteral("pointer"),
                       QStringLiteral("the %1 turns back as the readout rises:%2")
                           .arg(dial ? QStringLiteral("painted pointer") : QStringLiteral("handle"), trail));
                return;
            }
        }
    }

    // Home takes a knob or a text slider to the end its readout calls lowest, End to the highest
    // (a fader's Home and End go to the top and the bottom of its travel).
    void checkHomeEnd(const QString& window, const Control& c) {
        if (!qobject_cast<CDial*>(c.widget) && !qobject_cast<CTextSlider*>(c.widget))
            return;
        int low = 0, high = 0;
        rangeOf(c, &low, &high);
        const int original = stored(c.proxy);
        setQuiet(c.proxy, low);
        const QString lowText = c.widget ? readout(c) : QString();
        setQuiet(c.proxy, high);
        const QString highText = c.widget ? readout(c) : QString();
        const std::optional<double> nLow = shownNumber(lowText), nHigh = shownNumber(highText);
        const bool falls = nLow && nHigh && *nHigh < *nLow;
        const int lowest = falls ? high : low, highest = falls ? low : high;
        // End first: an edit toward one end may show the rules that write beside the control, which
        // the edit toward the other end then meets with a console change.
        for (const auto& [key, name, wanted] :
             {std::tuple<Qt::Key, const char*, int>{Qt::Key_End, "end", highest},
              std::tuple<Qt::Key, const char*, int>{Qt::Key_Home, "home", lowest}}) {
            setStored(c.proxy, low + (high - low) / 2);
            if (!c.widget)
                return;
            api->MAPI_flushUndoBuffers();
            const MemoryImage imageBefore = readImage(api);
            c.widget->setFocus();
            QTest::keyClick(c.widget, key);
            settle();
            if (!c.widget)
                return;
            const QString wantedText = wanted == low ? lowText : highText;
            // An end the memory narrows (a tempo its delay limits) reads as the end.
            if (stored(c.proxy) != wanted && readout(c) != wantedText)
                report(window, c, QString::fromLatin1(name),
                       QStringLiteral("gives %1 \"%2\"; the readout's %3 end is %4 \"%5\"")
                           .arg(stored(c.proxy))
                           .arg(readout(c), QLatin1String(key == Qt::Key_Home ? "lowest" : "highest"))
                           .arg(wanted)
                           .arg(wantedText));
            if (const MemoryImage imageAfter = readImage(api);
                imageAfter != imageBefore && undoSteps() == 1) {
                undo();
                if (c.widget && readImage(api) == imageBefore)
                    checkRulesAfterConsoleWrite(window, c, QString::fromLatin1(name), imageBefore,
                                                imageAfter);
                if (!c.widget)
                    return;
            }
        }
        if (c.widget)
            setStored(c.proxy, original);
    }

    // A handle of a graph follows the pointer: a press on it and a one-pixel move leave the value
    // near where it was, and a drag along its track moves the value and the handle with the drag.
    void sweepHandle(const QString& window, const Control& c) {
        const int original = stored(c.proxy);
        int low = minimumOf(c.proxy), high = maximumOf(c.proxy);
        if (high <= low)
            return;
        // The handle's track: where it stands at either end.
        setQuiet(c.proxy, low);
        const QPoint atLow = c.handle->knobRect().center();
        setQuiet(c.proxy, high);
        const QPoint atHigh = c.handle->knobRect().center();
        const QPoint along = atHigh - atLow;
        if (along.manhattanLength() < 4) {
            report(
                window, c, QStringLiteral("handle"),
                QStringLiteral("stands still over the whole range (at %1,%2)").arg(atLow.x()).arg(atLow.y()));
            setQuiet(c.proxy, original);
            return;
        }
        const QPoint unit = std::abs(along.x()) >= std::abs(along.y()) ? QPoint(along.x() > 0 ? 1 : -1, 0)
                                                                       : QPoint(0, along.y() > 0 ? 1 : -1);
        const int mid = low + (high - low) / 2;
        setStored(c.proxy, mid);
        checkStillPress(window, c, c.handle->knobRect().center());
        checkDoubleClick(window, c, c.handle->knobRect().center());
        checkHeldPress(window, c, c.handle->knobRect().center(), unit * 10);
        for (const int pixels : {1, 40}) {
            setStored(c.proxy, mid);
            if (!c.widget)
                return;
            api->MAPI_flushUndoBuffers();
            markUnchanged();
            const MemoryImage imageBefore = pixels > 1 ? readImage(api) : MemoryImage();
            // A one-pixel move is pressed away from the handle's centre: the handle moves with
            // the pointer, never under it.
            const QRect knob = c.handle->knobRect();
            const QPoint centre = knob.center();
            const QPoint from = pixels == 1 ? centre + QPoint(knob.width() / 4, knob.height() / 4) : centre;
            const QString captionBefore = c.handle->captionText();
            QTest::mousePress(c.widget, Qt::LeftButton, Qt::NoModifier, from);
            QPoint at = from;
            for (int moved = 0; moved < pixels && c.widget;) {
                const int step = std::min(10, pixels - moved);
                at += unit * step;
                moved += step;
                sendMove(c.widget, at);
            }
            if (!c.widget)
                return;
            QTest::mouseRelease(c.widget, Qt::LeftButton, Qt::NoModifier, at);
            settle();
            if (!c.widget)
                return;
            const int after = stored(c.proxy);
            const QPoint landed = c.handle->knobRect().center();
            if (pixels == 1 && std::abs(after - mid) > std::max(2, (high - low) / 10))
                report(window, c, QStringLiteral("handle jump"),
                       QStringLiteral("a press and a 1 px move take %1 \"%2\" to %3 \"%4\"")
                           .arg(mid)
                           .arg(captionBefore)
                           .arg(after)
                           .arg(c.handle->captionText()));
            // The handle follows the drag, up to the end of its range. A handle whose value lies
            // beyond the graph's visible span stands at the end of its track (where the top of its
            // range stands) and cannot follow further: the drag may then not lower the value, and
            // may move it by less than a step, as the view shows none of the track it runs on.
            const int followed = QPoint::dotProduct(landed - centre, unit);
            if (pixels == 1 &&
                (followed < 0 || followed > 1 || (landed - centre - unit * followed).manhattanLength() > 1))
                report(window, c, QStringLiteral("pixel move"),
                       QStringLiteral("pressed %1,%2 from its centre and moved by %3,%4: the handle moves by "
                                      "%5,%6 (%7 \"%8\" -> %9 \"%10\")")
                           .arg(from.x() - centre.x())
                           .arg(from.y() - centre.y())
                           .arg(unit.x())
                           .arg(unit.y())
                           .arg(landed.x() - centre.x())
                           .arg(landed.y() - centre.y())
                           .arg(mid)
                           .arg(captionBefore)
                           .arg(after)
                           .arg(c.handle->captionText()));
            const bool beyondView = centre == atHigh && landed == atHigh;
            if (pixels > 1 && beyondView && after < mid)
                report(window, c, QStringLiteral("handle drag"),
                       QStringLiteral("a %1 px drag along its track from %2, at the end of its track, "
                                      "leaves %3")
                           .arg(pixels)
                           .arg(mid)
                           .arg(after));
            else if (pixels > 1 && !beyondView && (after <= mid || (after < high && followed < pixels / 4)))
                report(
                    window, c, QStringLiteral("handle drag"),
                    QStringLiteral("a %1 px drag along its track from %2 leaves %3, the handle moved %4 px")
                        .arg(pixels)
                        .arg(mid)
                        .arg(after)
                        .arg(followed));
            if (after != mid) {
                if (pixels > 1) {
                    if (!checkUndoRedo(window, c, QStringLiteral("handle drag"), imageBefore))
                        return;
                } else
                    undo();
                if (c.widget && stored(c.proxy) != mid)
                    report(window, c, QStringLiteral("handle undo"),
                           QStringLiteral("Edit > Undo leaves %1 (was %2)").arg(stored(c.proxy)).arg(mid));
            }
        }
        if (c.widget)
            setStored(c.proxy, original);
    }

    // The two parameters an equaliser handle or a pan pad's puck moves: along x, then along y.
    std::pair<Address, Address> axesOf(const Control& c) const {
        const TMemProxy* p = c.proxy;
        if (qobject_cast<CEqCurve*>(c.widget)) {
            namespace eqp = param::kInputEQ;
            const int stride = eqp::kEQ2Bypass - eqp::kEQ1Bypass;
            return {{p->element, short(eqp::kEQ1F + c.band * stride), p->channel},
                    {p->element, short(eqp::kEQ1G + c.band * stride), p->channel}};
        }
        short x = 0, y = 0;
        if (auto* pad = qobject_cast<CSurround*>(c.widget))
            pad->getXYMemIndex(x, y);
        return {{p->element, x, p->channel}, {p->element, y, p->channel}};
    }
    int valueAt(const Address& a) const {
        return api->MAPI_getIndParam(a.element, a.param, short(a.channel), false, nullptr);
    }
    void setAt(const Address& a, int value) {
        api->MAPI_setIndParam(a.element, a.param, short(a.channel), value, api->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::ePostToConsole);
    }
    // Where a press takes hold of it, away from the centre of the handle or the puck.
    QPoint graphPressPoint(const Control& c) const {
        if (auto* pad = qobject_cast<CSurround*>(c.widget))
            return pad->calcOrigin(0) + QPoint(2, 2);
        const auto [f, g] = axesOf(c);
        return EqCurveGeometry(c.widget->width(), c.widget->height())
                   .handle(2 * valueAt(f), 10 * valueAt(g)) +
               QPoint(3, -3);
    }
    bool tookHold(const Control& c) const {
        if (auto* pad = qobject_cast<CSurround*>(c.widget))
            return pad->userInteractionActive();
        auto* graph = qobject_cast<CEqCurve*>(c.widget);
        return graph && graph->selectedBand() == c.band;
    }
    // The most one pixel of pointer movement moves each axis's value.
    QPoint pixelsWorth(const Control& c) const {
        if (qobject_cast<CSurround*>(c.widget))
            return QPoint(2, 2); // 127 positions over fewer pixels
        const EqCurveGeometry geometry(c.widget->width(), c.widget->height());
        return QPoint(int(std::ceil(geometry.frequencyPerPixel() / 2)),
                      int(std::ceil(geometry.gainPerPixel() / 10)));
    }

    // An equaliser handle or the pan pad's puck: a press without a move and a double-click change
    // nothing; pressed away from its centre and moved one pixel along an axis, it moves that axis's
    // value by at most a pixel's worth, that way, and leaves the other; a drag moves it, and one
    // Undo and Redo bring back the whole image before and after.
    void sweepGraph(const QString& window, const Control& c) {
        const auto [ax, ay] = axesOf(c);
        const int x0 = valueAt(ax), y0 = valueAt(ay);
        const bool pad = qobject_cast<CSurround*>(c.widget) != nullptr;
        checkStillPress(window, c, graphPressPoint(c));
        checkHeldPress(window, c, graphPressPoint(c), QPoint(0, -10));
        // Up the screen raises the gain of a band; it moves the puck to the front.
        const int yUp = pad ? -1 : 1;
        for (const QPoint step : {QPoint(1, 0), QPoint(0, -1)}) {
            if (!c.widget)
                return;
            const bool alongX = step.x() != 0;
            // A pixel's worth, or the parameter's smallest step where that is coarser.
            const int smallest = alongX ? stepOf(ax, 1) : stepOf(ay, yUp);
            if (!c.widget)
                return;
            api->MAPI_flushUndoBuffers();
            const QPoint press = graphPressPoint(c);
            QTest::mousePress(c.widget, Qt::LeftButton, Qt::NoModifier, press);
            if (!c.widget)
                return;
            if (!tookHold(c)) {
                QTest::mouseRelease(c.widget, Qt::LeftButton, Qt::NoModifier, press);
                settle();
                return; // another handle lies over this one
            }
            sendMove(c.widget, press + step);
            if (c.widget)
                QTest::mouseRelease(c.widget, Qt::LeftButton, Qt::NoModifier, press + step);
            settle();
            if (!c.widget)
                return;
            const int dx = valueAt(ax) - x0, dy = (valueAt(ay) - y0) * yUp;
            const QPoint worth = pixelsWorth(c);
            const int moved = alongX ? dx : dy, other = alongX ? dy : dx;
            const int allowed = std::max(smallest, alongX ? worth.x() : worth.y());
            if (moved < 0 || moved > allowed || other != 0)
                report(window, c, QStringLiteral("pixel move"),
                       QStringLiteral("pressed at %1,%2 and moved by %3,%4: %5 %6 -> %7, %8 %9 -> %10 (a "
                                      "pixel's worth: %11 along the move, nothing across it)")
                           .arg(press.x())
                           .arg(press.y())
                           .arg(step.x())
                           .arg(step.y())
                           .arg(addressName(ax.element, ax.param))
                           .arg(x0)
                           .arg(valueAt(ax))
                           .arg(addressName(ay.element, ay.param))
                           .arg(y0)
                           .arg(valueAt(ay))
                           .arg(allowed));
            if (valueAt(ax) != x0 || valueAt(ay) != y0)
                undo();
            if (c.widget && (valueAt(ax) != x0 || valueAt(ay) != y0)) {
                setAt(ax, x0);
                setAt(ay, y0);
                settle();
            }
        }
        if (!c.widget)
            return;
        // A drag of 20 pixels to the right and up.
        api->MAPI_flushUndoBuffers();
        markUnchanged();
        const MemoryImage before = readImage(api);
        const QPoint press = graphPressPoint(c);
        QTest::mousePress(c.widget, Qt::LeftButton, Qt::NoModifier, press);
        for (int i = 1; i <= 4 && c.widget; ++i)
            sendMove(c.widget, press + QPoint(5 * i, -5 * i));
        if (c.widget)
            QTest::mouseRelease(c.widget, Qt::LeftButton, Qt::NoModifier, press + QPoint(20, -20));
        settle();
        if (!c.widget)
            return;
        if (readImage(api) == before)
            report(window, c, QStringLiteral("drag"),
                   QStringLiteral("a 20 px drag from %1,%2 changes nothing").arg(press.x()).arg(press.y()));
        else if (!checkUndoRedo(window, c, QStringLiteral("a drag"), before))
            return;
        checkDoubleClick(window, c, graphPressPoint(c));
        if (c.widget && (valueAt(ax) != x0 || valueAt(ay) != y0)) {
            setAt(ax, x0);
            setAt(ay, y0);
            settle();
        }
    }

    // Makes the choice of a button, a switch or a pop-up as a user does: a click on the button, the
    // next entry of the list or menu that its press opens. Describes the edit; false when it has none
    // to offer (a list that opens on another button, a list of one entry).
    bool choose(const Control& c, QString* edit) {
        QWidget* w = c.widget;
        if (c.kind == Kind::Button) {
            *edit = QStringLiteral("a click");
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
            settle();
            return true;
        }
        // The list and its grid may go while events are handled (a choice that rebuilds the window).
        if (QPointer<CPopup> list = qobject_cast<CPopup*>(w)) {
            QTest::mousePress(list, Qt::LeftButton, Qt::NoModifier, list->rect().center());
            settle();
            QPointer<CPopupItem> grid = list ? list->PopupItem() : nullptr;
            if (!grid || !grid->isVisible())
                return false;
            const QStringList items = list->items();
            int current = -1;
            for (int i = 0; i < items.size(); ++i)
                if (items.at(i).trimmed() == list->text().trimmed())
                    current = i;
            CPopupLabel* cell = nullptr;
            for (int k = 1; k <= items.size() && !cell; ++k) {
                const int i = (std::max(current, 0) + k) % items.size();
                CPopupLabel* candidate = grid->cell(i);
                if (i != current && candidate && candidate->isVisible() && candidate->isEnabled()) {
                    cell = candidate;
                    *edit = QStringLiteral("choosing \"%1\" (was \"%2\")")
                                .arg(items.at(i).trimmed(), list->text().trimmed());
                }
            }
            if (cell)
                QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
            settle();
            if (grid && grid->isVisible())
                grid->close();
            settle();
            return cell != nullptr;
        }
        if (auto* pull = qobject_cast<CPullDownMenu*>(w)) {
            QTest::mousePress(pull, Qt::LeftButton, Qt::NoModifier, pull->rect().center());
            settle();
            QPointer<QMenu> menu = pull ? pull->menu() : nullptr;
            if (!menu || !menu->isVisible())
                return false;
            QList<QAction*> entries;
            int current = -1;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator() || a->menu() || !a->isVisible() || !a->isEnabled())
                    continue;
                if (a->isChecked())
                    current = entries.size();
                entries.append(a);
            }
            QAction* next =
                entries.size() > 1 ? entries.at((std::max(current, 0) + 1) % entries.size()) : nullptr;
            if (current < 0 && !entries.isEmpty())
                next = entries.first();
            if (next) {
                *edit = QStringLiteral("choosing \"%1\"").arg(next->text());
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(next).center());
            }
            settle();
            if (menu && menu->isVisible())
                menu->hide();
            settle();
            return next != nullptr;
        }
        return false;
    }

    // A button, a switch or a pop-up: its choice is an edit like any other (the whole image back on
    // one Undo and forward on one Redo, the session marked changed); a choice that changes nothing
    // leaves no undo step. A choice that asks first (a patch change, with the confirmation on)
    // changes nothing when answered No, and is one step when answered Yes in a box that runs the
    // event loop as a modal box does. A double-click is two clicks, the first a new edit after an
    // Undo: nothing is left to redo.
    std::size_t questionsAsked() const { return ui.boxes.size() + ui.closableBoxes.size(); }
    void sweepChoice(const QString& window, const Control& c) {
        const int original = stored(c.proxy);
        api->MAPI_flushUndoBuffers();
        markUnchanged();
        MemoryImage before = readImage(api);
        QString edit;
        const std::size_t asked = questionsAsked(), closableAsked = ui.closableBoxes.size();
        bool made = choose(c, &edit);
        if (!c.widget)
            return;
        if (questionsAsked() != asked) {
            const QString question = ui.closableBoxes.size() != closableAsked
                                         ? ui.closableBoxes.back().box.text
                                         : ui.boxes.back().text;
            const MemoryImage refused = readImage(api);
            if (refused != before)
                report(window, c, QStringLiteral("question no"),
                       QStringLiteral("%1 answered No changes %2")
                           .arg(edit, imageDifference(api, before, refused)));
            else if (undoSteps() != 0)
                report(window, c, QStringLiteral("question no"),
                       QStringLiteral("%1 answered No leaves %2 undo step(s)").arg(edit).arg(undoSteps()));
            confirmed << QStringLiteral("%1: %2").arg(
                window, QString(question).replace(QLatin1Char('\n'), QLatin1Char(' ')));
            if (stored(c.proxy) != original)
                setStored(c.proxy, original);
            api->MAPI_flushUndoBuffers();
            markUnchanged();
            before = readImage(api);
            ui.boxAnswers.assign(1, QMessageBox::Yes);
            ui.whileClosableBoxOpen = ui.whileBoxOpen = [] { settle(); }; // as a modal box's loop
            made = choose(c, &edit);
            ui.whileClosableBoxOpen = ui.whileBoxOpen = nullptr;
            ui.boxAnswers.clear();
            edit += QStringLiteral(", answered Yes");
            if (!c.widget)
                return;
        }
        const MemoryImage after = readImage(api);
        bool undone = false;
        if (after == before) {
            if (undoSteps() != 0)
                report(window, c, QStringLiteral("press"),
                       QStringLiteral("%1 changes nothing but leaves %2 undo step(s)")
                           .arg(made ? edit : QStringLiteral("a press"))
                           .arg(undoSteps()));
        } else if (!checkUndoRedo(window, c, made ? edit : QStringLiteral("a press"), before))
            return;
        else
            undone = stored(c.proxy) == original;
        if (c.widget && stored(c.proxy) != original)
            setStored(c.proxy, original);
        if (c.widget)
            checkDoubleClick(window, c, c.widget->rect().center(), undone);
        if (c.widget && stored(c.proxy) != original)
            setStored(c.proxy, original);
    }

    QString storedName(const Control& c) {
        QString name;
        for (int i = 0; i < c.names->words(); ++i)
            name += TNameObserver::unpackWord(api->MAPI_getIndParam(
                c.proxy->element, short(c.proxy->param + i), c.proxy->channel, false, nullptr));
        return TNameObserver::withoutPadding(name);
    }
    // Types into the field as a user does (all selected, typed over) and ends with the key.
    void typeName(QLineEdit* field, const QString& text, Qt::Key end) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, end);
        settle();
    }

    // A name field: Escape keeps the stored name, Return stores what the field shows (as many
    // characters as it takes), and one Edit > Undo brings the old name back.
    void sweepName(const QString& window, const Control& c) {
        QPointer<QLineEdit> field = qobject_cast<QLineEdit*>(c.widget);
        std::vector<int> words;
        for (int i = 0; i < c.names->words(); ++i)
            words.push_back(api->MAPI_getIndParam(c.proxy->element, short(c.proxy->param + i),
                                                  c.proxy->channel, false, nullptr));
        api->MAPI_flushUndoBuffers();
        const QString before = storedName(c);
        const int room = field->maxLength() > 0 ? std::min(field->maxLength(), 8) : 8;
        typeName(field, QStringLiteral("XYZW").left(room), Qt::Key_Escape);
        if (!field)
            return;
        if (storedName(c) != before)
            report(window, c, QStringLiteral("name escape"),
                   QStringLiteral("Escape stored \"%1\" (was \"%2\")").arg(storedName(c), before));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("SWEEP NM").left(room));
        const QString typed = TNameObserver::withoutPadding(field->text());
        api->MAPI_flushUndoBuffers();
        markUnchanged();
        const MemoryImage imageBefore = readImage(api);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
        if (!field)
            return;
        if (storedName(c) != typed)
            report(window, c, QStringLiteral("name"),
                   QStringLiteral("typed \"%1\", stored \"%2\"").arg(typed, storedName(c)));
        if (storedName(c) != before) {
            if (!checkUndoRedo(window, c, QStringLiteral("a typed name"), imageBefore))
                return;
        } else
            undo();
        if (!field)
            return;
        if (storedName(c) != before)
            report(window, c, QStringLiteral("name undo"),
                   QStringLiteral("Edit > Undo leaves \"%1\" (was \"%2\")").arg(storedName(c), before));
        for (int i = 0; i < int(words.size()); ++i)
            api->MAPI_setIndParam(c.proxy->element, short(c.proxy->param + i), c.proxy->channel,
                                  words[std::size_t(i)], api->MAPI_dirtyAllFlags(nullptr),
                                  IMemAPI::ePostToConsole);
        settle();
    }

    // ---- Typed numbers ----
    // The control whose value an editable label shows: beside it (the same parent; a label inside
    // another widget, such as a spin box's, belongs to that widget) and showing the same number; the
    // nearest when there are several.
    const Control* drivenBy(CLabelDisplay* label, const QList<Control>& controls) {
        const std::optional<double> shown = shownNumber(label->text());
        const Control* best = nullptr;
        int bestDistance = 0;
        for (const Control& c : controls) {
            if (c.kind == Kind::Name || !c.widget || !c.binding || !shown)
                continue;
            if (c.widget->parentWidget() != label->parentWidget())
                continue;
            const std::optional<double> n = shownNumber(readout(c));
            if (!n || *n != *shown)
                continue;
            const QPoint a = c.widget->mapTo(window.get(), c.widget->rect().center());
            const QPoint b = label->mapTo(window.get(), label->rect().center());
            const int distance = (a - b).manhattanLength();
            if (!best || distance < bestDistance) {
                best = &c;
                bestDistance = distance;
            }
        }
        return best;
    }
    // A readout that takes typing: an editable value label, or a text slider that takes typing over
    // its own text. A double click opens its entry field.
    struct TypedField {
        QPointer<QWidget> widget;
        QString text() const {
            if (auto* label = qobject_cast<CLabelDisplay*>(widget))
                return label->text();
            if (auto* slider = qobject_cast<CTextSlider*>(widget)) {
                slider->forceUpdate();
                return slider->valueText();
            }
            return QString();
        }
        NS_Utilities::CNumEdit* numEdit() const {
            if (auto* label = qobject_cast<CLabelDisplay*>(widget))
                return label->numEdit();
            if (auto* slider = qobject_cast<CTextSlider*>(widget))
                return slider->numEdit();
            return nullptr;
        }
    };
    bool typeInto(const TypedField& field, const QString& text, Qt::Key end) {
        if (!field.widget)
            return false;
        QTest::mouseDClick(field.widget, Qt::LeftButton);
        settle();
        QLineEdit* box = field.numEdit() ? field.numEdit()->editBox() : nullptr;
        if (!box || !box->isVisible())
            return false;
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, end);
        settle();
        if (end == Qt::Key_Escape && box->isVisible()) {
            escapeLeftOpen = true;
            box->clearFocus(); // as a click elsewhere ends it
            settle();
        }
        return true;
    }
    bool escapeLeftOpen = false;
    // An editable value label: Escape leaves the value; the readout's own text typed back and
    // Return stores nothing new; the value one step up, typed in the readout's unit, stores that
    // step, without a message; one Edit > Undo takes it back.
    // Typed at the middle of the range, and at three quarters where the readout's unit is another
    // there ("600Hz", "4.00kHz").
    void sweepTyped(const QString& window, const TypedField& label, const Control& c) {
        TMemProxy* p = c.proxy;
        const int original = stored(p);
        int low = 0, high = 0;
        rangeOf(c, &low, &high);
        if (high <= low)
            return;
        const int mid = low + (high - low) / 2, upper = int(low + (qint64(high) - low) * 3 / 4);
        setQuiet(p, mid);
        const double midScale = c.widget ? unitScale(label.text()) : 1.0;
        setQuiet(p, upper);
        const bool otherUnit = c.widget && unitScale(label.text()) != midScale;
        setQuiet(p, original);
        if (c.widget)
            typedAt(window, label, c, low, high, mid);
        if (c.widget && otherUnit)
            typedAt(window, label, c, low, high, upper);
    }
    void typedAt(const QString& window, const TypedField& label, const Control& c, int low, int high,
                 int mid) {
        TMemProxy* p = c.proxy;
        setStored(p, mid);
        if (!c.widget)
            return;
        const QString own = label.text().trimmed();
        const std::optional<double> ownNumber = shownNumber(own);
        // One step up: the nearest value whose readout shows a higher number.
        int next = mid;
        QString nextText;
        for (int d = 1; d <= 64 && ownNumber && nextText.isEmpty(); ++d) {
            for (const int v : {mid + d, mid - d}) {
                if (v < low || v > high)
                    continue;
                setQuiet(p, v);
                const std::optional<double> n = c.widget ? shownNumber(label.text()) : std::nullopt;
                if (n && *n > *ownNumber) {
                    next = v;
                    nextText = label.text().trimmed();
                    break;
                }
            }
        }
        setQuiet(p, mid);
        if (!c.widget)
            return;
        api->MAPI_flushUndoBuffers();
        const std::size_t boxes = ui.boxes.size();
        if (!typeInto(label, own, Qt::Key_Escape)) {
            report(window, c, QStringLiteral("typed"), QStringLiteral("a double click opens no entry field"));
            return;
        }
        if (escapeLeftOpen)
            report(window, c, QStringLiteral("typed escape field"),
                   QStringLiteral("Escape leaves the entry field open"));
        escapeLeftOpen = false;
        if (stored(p) != mid)
            report(window, c, QStringLiteral("typed escape"),
                   QStringLiteral("Escape after typing \"%1\" stored %2 (was %3)")
                       .arg(own)
                       .arg(stored(p))
                       .arg(mid));
        setStored(p, mid);
        typeInto(label, own, Qt::Key_Return);
        if (!c.widget)
            return;
        if (stored(p) != mid || ui.boxes.size() != boxes)
            report(window, c, QStringLiteral("typed own"),
                   QStringLiteral("typed its own readout \"%1\": stored %2 \"%3\" (was %4)%5")
                       .arg(own)
                       .arg(stored(p))
                       .arg(label.text())
                       .arg(mid)
                       .arg(ui.boxes.size() != boxes
                                ? QStringLiteral(", with the message \"%1\"").arg(ui.boxes.back().text)
                                : QString()));
        setStored(p, mid);
        if (!nextText.isEmpty() && c.widget) {
            const QString typed = typedInUnitOf(nextText, own);
            const std::size_t before = ui.boxes.size();
            api->MAPI_flushUndoBuffers();
            markUnchanged();
            const MemoryImage imageBefore = readImage(api);
            typeInto(label, typed, Qt::Key_Return);
            if (!c.widget)
                return;
            const bool reached = stored(p) == next || shownNumber(label.text()) == shownNumber(nextText);
            if (!reached || ui.boxes.size() != before)
                report(window, c, QStringLiteral("typed step"),
                       QStringLiteral("typed \"%1\" over \"%2\" (one step up: %3 \"%4\"): stored %5 \"%6\"%7")
                           .arg(typed, own)
                           .arg(next)
                           .arg(nextText)
                           .arg(stored(p))
                           .arg(label.text())
                           .arg(ui.boxes.size() != before
                                    ? QStringLiteral(", with the message \"%1\"").arg(ui.boxes.back().text)
                                    : QString()));
            else {
                // One step, which one Undo takes back whole.
                if (undoSteps() != 1)
                    report(window, c, QStringLiteral("typed steps"),
                           QStringLiteral("typed \"%1\" over \"%2\": %3 undo steps")
                               .arg(typed, own)
                               .arg(undoSteps()));
                if (!checkUndoRedo(window, c, QStringLiteral("typing \"%1\" over \"%2\"").arg(typed, own),
                                   imageBefore))
                    return;
                if (c.widget && stored(p) != mid)
                    report(window, c, QStringLiteral("typed undo"),
                           QStringLiteral("Edit > Undo leaves %1 (was %2)").arg(stored(p)).arg(mid));
            }
        }
    }

    // Opens a window through its menu entry, sweeps every window it opened and closes them.
    void sweepEntry(const QString& label, QAction* action) {
        QElapsedTimer clock;
        clock.start();
        server->CS_closeEditor(nullptr);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<QMdiSubWindow*> before = area->subWindowList();
        action->trigger();
        settle();
        QList<QPointer<QWidget>> editors;
        for (QMdiSubWindow* w : area->subWindowList())
            if (!before.contains(w) && w->widget())
                editors.append(w->widget());
        if (editors.isEmpty())
            opened << label + QStringLiteral(": no window");
        for (const QPointer<QWidget>& editor : editors)
            if (editor)
                sweepWindow(label, editor);
        opened.last() += QStringLiteral(", %1 ms").arg(clock.elapsed());
    }
    QAction* entry(const QString& prefix) const {
        QList<QPair<QString, QAction*>> entries;
        leaves(menu(QStringLiteral("&Windows")), QStringLiteral("Windows"), entries);
        for (const auto& e : entries)
            if (e.first.startsWith(prefix))
                return e.second;
        return nullptr;
    }
    // Sweeps the window on the page it opened with and then on every other page of its tab bars.
    void sweepWindow(const QString& label, QWidget* editor, bool close = true) {
        QPointer<QWidget> guard(editor);
        const QString window = QString::fromLatin1(editor->metaObject()->className()) +
                               (tag.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(tag));
        int swept = 0, seen = 0;
        sweptWindows.insert(window);
        sweepPage(window, editor, &swept, &seen);
        QList<QPointer<QTabBar>> bars;
        for (QTabBar* bar : editor->findChildren<QTabBar*>())
            bars.append(bar);
        for (const QPointer<QTabBar>& bar : bars) {
            for (int i = 0; guard && bar && i < bar->count(); ++i) {
                if (i == bar->currentIndex() || !bar->isTabEnabled(i))
                    continue;
                bar->setCurrentIndex(i);
                // A tab widget of the library keeps its page apart from its bar's current tab.
                QObject* owner = bar->parent();
                if (owner && owner->metaObject()->indexOfSlot("changeTab(int)") >= 0)
                    QMetaObject::invokeMethod(owner, "changeTab", Q_ARG(int, i));
                settle();
                if (guard)
                    sweepPage(window, guard, &swept, &seen);
            }
        }
        // The Effect Editor's page button: the embedded add-on editor and the knobs take turns.
        if (guard)
            if (auto* page = guard->findChild<QAbstractButton*>(QStringLiteral("page_button"));
                page && page->isEnabled() && page->isVisibleTo(guard)) {
                QTest::mouseClick(page, Qt::LeftButton);
                settle();
                if (guard)
                    sweepPage(window, guard, &swept, &seen);
                if (page && guard) {
                    QTest::mouseClick(page, Qt::LeftButton);
                    settle();
                }
            }
        opened << QStringLiteral("%1 [%2]: %3 swept of %4 bound").arg(label, window).arg(swept).arg(seen);
        if (guard && close)
            server->CS_closeEditor(guard);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QString windowClass(const QString& window) { return window.section(QLatin1Char(' '), 0, 0); }
    void sweepPage(const QString& window, QWidget* editor, int* swept, int* seen) {
        QPointer<QWidget> guard(editor);
        const QList<Control> controls = controlsOf(editor);
        *seen += controls.size();
        for (const Control& c : controls) {
            if (!guard)
                return;
            if (!c.widget || !c.binding || !c.widget->isVisibleTo(editor))
                continue;
            // The bars of a send column are one widget's drawing of one element's sends: the first
            // bar of each column stands for the others.
            const QString param = c.kind == Kind::Send     ? c.widget->objectName()
                                  : c.kind == Kind::Handle ? QStringLiteral("%1 handle").arg(c.proxy->param)
                                  : c.kind == Kind::Graph  ? QStringLiteral("band %1").arg(c.band)
                                                           : QString::number(c.proxy->param);
            // An effect's parameters are the type's own: each type is swept; the rest of the
            // window once.
            const QString key =
                (typePass && c.proxy->element != elem::kEffect ? windowClass(window) : window) +
                QLatin1Char('|') + QString::fromLatin1(c.widget->metaObject()->className()) +
                QLatin1Char('|') + QString::number(c.proxy->element) + QLatin1Char('/') + param +
                QLatin1Char('|') + QString::number(tableIdOf(c)) +
                // The Effect Editor's knob page and the add-on editor it embeds bind the same
                // parameters with controls of their own.
                (c.proxy->element == elem::kEffect ? QLatin1Char('|') + c.widget->objectName() : QString()) +
                // Buttons of one parameter write a value each (a row of selection buttons).
                (c.kind == Kind::Button ? QLatin1Char('|') + c.widget->objectName() : QString());
            if (sweptKeys.contains(key))
                continue;
            sweptKeys.insert(key);
            ++*swept;
            neighbours.clear();
            if (c.readOnly)
                report(window, c, QStringLiteral("read-only"),
                       QStringLiteral("shown but disabled: takes no input"));
            else if (c.kind == Kind::Name)
                sweepName(window, c);
            else if (c.kind == Kind::Handle)
                sweepHandle(window, c);
            else if (c.kind == Kind::Graph)
                sweepGraph(window, c);
            else if (c.kind == Kind::Button || c.kind == Kind::Popup || c.kind == Kind::PullDown)
                sweepChoice(window, c);
            else
                sweepValue(window, c);
        }
        for (CLabelDisplay* label : editor->findChildren<CLabelDisplay*>()) {
            if (!guard)
                return;
            if (!label->editable() || !label->isVisibleTo(editor) || !label->isEnabled())
                continue;
            const Control* c = drivenBy(label, controls);
            if (!c)
                continue;
            const QString key =
                (typePass && c->proxy->element != elem::kEffect ? windowClass(window) : window) +
                QStringLiteral("|typed|") + QString::number(c->proxy->element) + QLatin1Char('/') +
                QString::number(c->proxy->param) +
                (c->proxy->element == elem::kEffect ? QLatin1Char('|') + label->objectName() : QString());
            if (sweptKeys.contains(key))
                continue;
            sweptKeys.insert(key);
            ++*swept;
            sweepTyped(window, TypedField{label}, *c);
        }
        // The assignment grids: a press on a cell holds Undo and Redo as a drag control's does, and
        // its click is one step. The first cell that takes a click stands for the others.
        for (CGrid* grid : editor->findChildren<CGrid*>()) {
            if (!guard)
                return;
            if (!grid->isVisibleTo(editor) || !grid->isEnabled() || !grid->mEventFilterInstalled)
                continue;
            // One window class serves several patch windows: a grid is told apart by what it assigns.
            const IMemAPI::TSingleAddress* first = grid->lookupAddress(0, nullptr);
            const QString key =
                windowClass(window) + QStringLiteral("|grid|") + grid->objectName() + QLatin1Char('|') +
                grid->parentWidget()->objectName() + QLatin1Char('|') +
                (first ? QStringLiteral("%1/%2").arg(first->element).arg(first->param) : QString());
            if (sweptKeys.contains(key))
                continue;
            QRect cell;
            for (int row = 0; row < grid->rows() && cell.isEmpty(); ++row)
                for (int column = 0; column < grid->cols() && cell.isEmpty(); ++column)
                    if (!grid->record().cellDisabled(column, row)) {
                        grid->index2PixelRect(QPoint(column, row), cell);
                        if (cell.width() < 6)
                            cell = QRect();
                    }
            if (cell.isEmpty())
                continue;
            sweptKeys.insert(key);
            ++*swept;
            // Moved a pixel at a time from the cell's left, so that the release stays on it.
            checkHeldPress(window, Control{grid, grid, Kind::GridCell},
                           QPoint(cell.left() + 1, cell.center().y()), QPoint(1, 0));
        }
        // Text sliders that take typing over their own text.
        for (const Control& c : controls) {
            if (!guard)
                return;
            auto* slider = qobject_cast<CTextSlider*>(c.widget);
            if (!slider || !slider->editable() || c.readOnly || !slider->isVisibleTo(editor))
                continue;
            const QString key =
                (typePass && c.proxy->element != elem::kEffect ? windowClass(window) : window) +
                QStringLiteral("|typed slider|") + QString::number(c.proxy->element) + QLatin1Char('/') +
                QString::number(c.proxy->param);
            if (sweptKeys.contains(key))
                continue;
            sweptKeys.insert(key);
            checkPrefix = QStringLiteral("slider ");
            sweepTyped(window, TypedField{slider}, c);
            checkPrefix.clear();
        }
    }

    // Prints what was swept and fails on every fault caught, and on every exception that a window
    // swept here no longer needs.
    void conclude() {
        for (const QString& line : opened)
            std::printf("  %s\n", qPrintable(line));
        for (const QString& line : confirmed)
            std::printf("  asked first: %s\n", qPrintable(line));
        std::printf("  %d edits whose rules wrote beside the control met a console change\n", rulesChecked);
        QStringList faults = caught.values();
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " controls caught:\n"
                                      << qPrintable(faults.join(QLatin1Char('\n')));
        for (const Entry& e : kExceptions)
            if (!e.stateDependent && sweptWindows.contains(QString::fromLatin1(e.window))) {
                EXPECT_TRUE(exceptionSeen.contains(&e))
                    << "an exception that no control needs any more: " << e.window << " " << e.address << " "
                    << e.check;
            }
        for (const Entry& p : kPending)
            if (sweptWindows.contains(QString::fromLatin1(p.window)) ||
                QLatin1String(p.window) == QLatin1String("*")) {
                EXPECT_TRUE(pendingSeen.contains(&p)) << "mended: take it off the PENDING list: " << p.window
                                                      << " " << p.address << " " << p.check;
            }
        QStringList waits;
        for (auto it = waiting.cbegin(); it != waiting.cend(); ++it) {
            std::printf("  waiting for %s: %d controls caught:\n", qPrintable(it.key()),
                        int(it.value().size()));
            for (const QString& line : it.value())
                std::printf("    %s\n", qPrintable(line));
            waits << it.key();
        }
        if (!waits.isEmpty() && !HasFailure())
            GTEST_SKIP() << "checks caught faults that wait for: "
                         << qPrintable(waits.join(QStringLiteral("; ")));
    }
    QSet<QString> sweptWindows;
    QStringList confirmed; // the questions choices asked before they changed a patch
    int rulesChecked = 0;  // edits whose rules wrote beside the control, checked after a console change
    bool typePass = false; // sweeping the effect types of a rack's type list
    QString tag;           // the rack or effect configuration a pass sweeps, part of the keys of its controls
    QSet<QString> sweptKeys;
    QMap<QString, QString> caught;
    QMap<QString, QMap<QString, QString>> waiting; // by what they wait for
    QSet<const Entry*> pendingSeen;
    QSet<const Entry*> exceptionSeen;
    QStringList opened;
};

// The entries of the scene memory and of every library page, on the console's side: each operation
// on a stored entry (the store itself, a title and a comment typed into its cells, protect and
// clear) marks the session changed, so that New, Open and closing the program ask before they
// drop it.
class EntrySweep : public ControlSweep {
protected:
    QObject* entryInfo(int kind, int entry) {
        QObject* info = nullptr;
        api->MAPI_getLibInfo(kind, short(entry), &info, nullptr, false, 0);
        return info;
    }
    static QPoint cellPoint(LibraryListViewContent* content, int row, int column) {
        return QPoint(content->colPos(column) + 4, content->rowPos(row) + 4);
    }
    // The console side's first row that the user may write, and its cells by property.
    struct Row {
        int row = -1, entry = -1;
        int titleColumn = -1, commentColumn = -1;
    };
    Row writableRow(LibraryListViewContent* content) {
        const Utility::MatrixSize size = content->matrixSize();
        for (int r = 0; r < size.rows; ++r) {
            Row found;
            found.row = r;
            for (int col = 0; col < size.columns; ++col) {
                auto* cell =
                    dynamic_cast<LibNamedParamEditableTextCell*>(content->cell(Utility::MatrixPos{r, col}));
                if (!cell)
                    continue;
                found.entry = cell->libIndex();
                if (cell->propertyName() == QLatin1String("lib_title"))
                    found.titleColumn = col;
                if (cell->propertyName() == QLatin1String("lib_comment"))
                    found.commentColumn = col;
            }
            QObject* info = found.entry >= 0 ? entryInfo(content->libKind(), found.entry) : nullptr;
            if (info && !info->property("lib_read_only").toBool() && found.titleColumn >= 0 &&
                content->rowPos(r) + 8 < content->height())
                return found;
        }
        return Row();
    }
    // Types into a text cell as a user does: a double click opens its editor, Return stores.
    bool typeIntoCell(LibraryListViewContent* content, int row, int column, const QString& text) {
        QTest::mouseDClick(content, Qt::LeftButton, Qt::NoModifier, cellPoint(content, row, column));
        settle();
        auto* cell =
            dynamic_cast<LibNamedParamEditableTextCell*>(content->cell(Utility::MatrixPos{row, column}));
        QLineEdit* editor = cell ? cell->editor() : nullptr;
        if (!editor)
            return false;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        return true;
    }
    void clickButton(QWidget* page, const char* name, QStringList* faults, const QString& where) {
        auto* button = page->findChild<COnOffButton*>(QLatin1String(name));
        if (!button || !button->isVisible()) {
            *faults << QStringLiteral("%1: no %2 button").arg(where, QLatin1String(name));
            return;
        }
        if (!button->isEnabled()) {
            *faults << QStringLiteral("%1: %2 is disabled with a stored entry selected")
                           .arg(where, QLatin1String(name));
            return;
        }
        // The button ignores a press while the pressed look of its last click is still held: a
        // second click comes after that, as a user's does.
        componenttest::waitUntil([&] {
            settle();
            return !button->pressedLook();
        });
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        settle();
    }

    void sweepEntries(const QString& where, QWidget* page, LibraryListViewContent* content,
                      QStringList* faults) {
        const Row row = writableRow(content);
        if (row.row < 0) {
            *faults << QStringLiteral("%1: no entry the user may write is shown").arg(where);
            return;
        }
        const QString at = QStringLiteral("%1 entry %2").arg(where).arg(row.entry);
        // Every question (store, clear) is answered yes.
        ui.boxAnswers.assign(16, QMessageBox::Yes);
        QTest::mouseClick(content, Qt::LeftButton, Qt::NoModifier, cellPoint(content, row.row, 0));
        settle();
        // A page that stores a rack's settings stores the rack whose button is on: one is chosen as a
        // user does, when none is.
        QList<COnOffButton*> racks;
        for (int i = 1; i <= 8; ++i)
            if (auto* b = page->findChild<COnOffButton*>(QStringLiteral("onoffRackNo%1").arg(i));
                b && b->isVisible())
                racks << b;
        if (std::none_of(racks.begin(), racks.end(), [](COnOffButton* b) { return b->isChecked(); }))
            for (COnOffButton* b : racks)
                if (b->isEnabled()) {
                    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
                    settle();
                    break;
                }
        const auto step = [&](const QString& operation, const std::function<void()>& act) {
            markUnchanged();
            const MemoryImage before = readImage(api);
            act();
            const MemoryImage after = readImage(api);
            if (after == before)
                *faults << QStringLiteral("%1: %2 changes nothing").arg(at, operation);
            else if (!markedChanged())
                *faults << QStringLiteral("%1: %2 does not mark the session changed").arg(at, operation);
        };
        step(QStringLiteral("STORE"), [&] { clickButton(page, "onoffStore", faults, at); });
        QObject* info = entryInfo(content->libKind(), row.entry);
        if (!info || !info->property("lib_valid").toBool()) {
            *faults << QStringLiteral("%1: STORE stores nothing").arg(at);
            return;
        }
        step(QStringLiteral("a typed title"), [&] {
            if (!typeIntoCell(content, row.row, row.titleColumn, QStringLiteral("SWEEP TITLE")))
                *faults << QStringLiteral("%1: a double click opens no title editor").arg(at);
        });
        if (row.commentColumn >= 0)
            step(QStringLiteral("a typed comment"), [&] {
                if (!typeIntoCell(content, row.row, row.commentColumn, QStringLiteral("SWEEP COMMENT")))
                    *faults << QStringLiteral("%1: a double click opens no comment editor").arg(at);
            });
        step(QStringLiteral("CLEAR"), [&] { clickButton(page, "onoffClear", faults, at); });
        // A protected entry cannot be cleared: protect is tried on the entry stored again, after CLEAR.
        if (page->findChild<COnOffButton*>(QStringLiteral("onoffProtect"))) {
            clickButton(page, "onoffStore", faults, at);
            step(QStringLiteral("PROTECT on"), [&] { clickButton(page, "onoffProtect", faults, at); });
            // The button shows the protect of the entry it acts on: a second click takes it off.
            auto* protect = page->findChild<COnOffButton*>(QStringLiteral("onoffProtect"));
            QObject* protectedInfo = entryInfo(content->libKind(), row.entry);
            if (protect && protectedInfo && protectedInfo->property("lib_protect").toBool() &&
                !protect->isChecked())
                *faults << QStringLiteral("%1: PROTECT shows off with the entry protected").arg(at);
            step(QStringLiteral("PROTECT off"), [&] { clickButton(page, "onoffProtect", faults, at); });
        }
        ui.boxAnswers.clear();
    }
};

TEST_F(EntrySweep, EveryOperationOnAStoredEntryMarksTheSessionChanged) {
    QList<QPair<QString, QAction*>> entries;
    leaves(menu(QStringLiteral("&Windows")), QStringLiteral("Windows"), entries);
    QStringList faults;
    int pages = 0;
    for (const auto& e : entries) {
        if (!e.first.contains(QLatin1String("Library")) && !e.first.contains(QLatin1String("Scene")))
            continue;
        server->CS_closeEditor(nullptr);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The output channel pages store the selected channel, which must be an output: MIX 1 is
        // selected for them as a user does on the console, input channel 1 for the others.
        constexpr int kInput1 = 0, kMix1 = 56;
        api->MAPI_setIndParam(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0,
                              e.first.contains(QLatin1String("Output")) ? kMix1 : kInput1,
                              api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
        settle();
        e.second->trigger();
        settle();
        for (QMdiSubWindow* w : area->subWindowList()) {
            if (!w->widget())
                continue;
            for (CLibTemplate* page : w->widget()->findChildren<CLibTemplate*>())
                if (page->isVisible() && page->internalContent()) {
                    ++pages;
                    sweepEntries(e.first, page, page->internalContent(), &faults);
                }
            // The scene page's console lists: the left one holds the titles and comments.
            constexpr int kConsoleLeft = 2;
            for (CLibTemplate2* page : w->widget()->findChildren<CLibTemplate2*>())
                if (page->isVisible() && page->content(kConsoleLeft)) {
                    ++pages;
                    sweepEntries(e.first, page, page->content(kConsoleLeft), &faults);
                }
        }
    }
    server->CS_closeEditor(nullptr);
    settle();
    EXPECT_GT(pages, 0) << "no library or scene page opened";
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " caught:\n"
                                  << qPrintable(faults.join(QLatin1Char('\n')));
}

// The windows of the "&Windows" menu, every third entry a test, so that the shares run side by side.
constexpr int kWindowShares = 3;
class WindowSweep : public ControlSweep, public ::testing::WithParamInterface<int> {};

TEST_P(WindowSweep, EveryWindowOfTheWindowsMenu) {
    const int share = GetParam();
    QList<QPair<QString, QAction*>> entries;
    leaves(menu(QStringLiteral("&Windows")), QStringLiteral("Windows"), entries);
    ASSERT_FALSE(entries.isEmpty());
    // Not the window server's own entries: they open nothing.
    const QStringList arrange{QStringLiteral("Close"), QStringLiteral("Close All"), QStringLiteral("Tile"),
                              QStringLiteral("Cascade")};
    const QString rack = QStringLiteral("Windows > Rack > ");
    int index = 0;
    for (const auto& e : entries) {
        if (arrange.contains(e.second->text()) || index++ % kWindowShares != share)
            continue;
        // A rack module shows what its rack holds: each one is swept on its own.
        tag = e.first.startsWith(rack) ? e.first.mid(rack.size()) : QString();
        sweepEntry(e.first, e.second);
    }
    if (share != kWindowShares - 1) {
        conclude();
        return;
    }
    // The Rack Module with a flex 15 equaliser in rack 2.
    tag = QStringLiteral("flex15");
    api->MAPI_setIndParam(elem::kRackMount, param::kRackMount::kRackMountType, 1, 2,
                          api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
    settle();
    if (QAction* rack2 = entry(QStringLiteral("Windows > Rack > 2 - ")))
        sweepEntry(QStringLiteral("Windows > Rack > 2 (flex 15 GEQ)"), rack2);
    conclude();
}

INSTANTIATE_TEST_SUITE_P(Shares, WindowSweep, ::testing::Range(0, kWindowShares));

// The effect unit of rack 5 with every type of its type list, each chosen in the list as a user
// does (which recalls the type's factory values), with the editor each embeds: a share of the list
// a test, so that the shares run side by side.
struct TypeShare {
    int first, last; // the list's numbers ("001" .. "054")
};
class EffectTypeSweep : public ControlSweep, public ::testing::WithParamInterface<TypeShare> {};

TEST_P(EffectTypeSweep, EveryTypeOfRack5sTypeList) {
    typePass = true;
    const unsigned flags = api->MAPI_dirtyAllFlags(nullptr);
    api->MAPI_setIndParam(elem::kEffect, param::kEffect::kEffectUtility, 0, 1, flags,
                          IMemAPI::ePostToConsole);
    settle();
    // One window, the types chosen one after another in its list, as a user goes through them.
    QAction* rack5 = entry(QStringLiteral("Windows > Rack > 5 - "));
    ASSERT_NE(rack5, nullptr);
    server->CS_closeEditor(nullptr);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    rack5->trigger();
    settle();
    QPointer<QWidget> editor;
    for (QMdiSubWindow* w : area->subWindowList())
        if (w->widget())
            editor = w->widget();
    ASSERT_TRUE(editor);
    for (int number = GetParam().first; number <= GetParam().last && editor; ++number) {
        auto* list = editor->findChild<CPopup*>(QStringLiteral("effect_type"));
        ASSERT_NE(list, nullptr) << "rack 5 shows no effect type list";
        const QString prefix = QStringLiteral("%1 ").arg(number, 3, 10, QLatin1Char('0'));
        int index = -1;
        for (int i = 0; i < list->items().size(); ++i)
            if (list->items().at(i).trimmed().startsWith(prefix))
                index = i;
        if (index < 0)
            continue; // not offered on this unit
        tag = list->items().at(index).trimmed();
        // The grid opens on a press; a click on a cell picks it.
        QTest::mousePress(list, Qt::LeftButton, Qt::NoModifier, list->rect().center());
        settle();
        CPopupItem* grid = list->PopupItem();
        ASSERT_NE(grid, nullptr) << "the type list opens no grid";
        CPopupLabel* cell = grid->cell(index);
        ASSERT_NE(cell, nullptr) << qPrintable(tag);
        QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
        settle();
        // The window refreshes a moment after the type changes, and once more on the console's
        // answers to the recall.
        auto* effect = editor->findChild<EFFECT*>();
        for (int round = 0; round < 2 && effect; ++round) {
            EXPECT_TRUE(componenttest::waitUntil([&] {
                return !effect || effect->pendingUnitChanges() == 0;
            })) << "the window does not refresh after choosing "
                << qPrintable(tag);
            console->waitUntilIdle();
            settle();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
        // A type with an editor of its own enables the page button at once; the editor takes its
        // place on the page a moment later (the knob page is swept all the same).
        auto* page = editor ? editor->findChild<QAbstractButton*>(QStringLiteral("page_button")) : nullptr;
        if (page && page->isEnabled()) {
            QWidget* addOns = editor->findChild<QWidget*>(QStringLiteral("addonPage"));
            if (addOns)
                componenttest::waitUntil(
                    [&] {
                        settle();
                        return !addOns->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                                    .isEmpty();
                    },
                    3000);
        }
        // The face shows the type's own name ("DYNA.FILTER" for "026 DYNA FILTER"): its letters.
        const auto letters = [](QString text) {
            return text.remove(QRegularExpression(QStringLiteral("[^A-Z0-9]")));
        };
        if (editor && list) {
            EXPECT_TRUE(letters(list->text()).startsWith(letters(tag.mid(4)).left(6)))
                << "the list shows \"" << qPrintable(list->text()) << "\" after choosing " << qPrintable(tag);
        }
        QElapsedTimer clock;
        clock.start();
        if (editor)
            sweepWindow(QStringLiteral("Windows > Rack > 5 (%1)").arg(tag), editor, false);
        opened.last() += QStringLiteral(", %1 ms").arg(clock.elapsed());
    }
    conclude();
}

INSTANTIATE_TEST_SUITE_P(Shares, EffectTypeSweep,
                         ::testing::Values(TypeShare{1, 15}, TypeShare{16, 30}, TypeShare{31, 45},
                                           TypeShare{46, 48}, TypeShare{49, 52}, TypeShare{53, 54}));

} // namespace
