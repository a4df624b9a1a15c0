/*
 * Shows the response of a six-band equaliser and lets its band points be dragged. Effect
 * parameters in memory are converted through mMappings into mModel by refresh, and painting reads
 * the curves and markers from that model. A drag goes the other way: the mouse handlers put an
 * index and value in the pending slot, and valueChanged converts and writes them to memory. The
 * writes leave the model alone; it takes the new values at the next refresh. connectMemAPI has to
 * build the mappings before either direction works.
 */
#include "CVEQGraph.h"

#include "GraphTables.h"
#include "K_Guard.h"
#include "MainThread.h"
#include "MemIds.h"
#include "PixmapUtilities.h"
#include "TBoundValue.h"
#include "TParamInfo.h"
#include "VeqGraphAxes.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kParam1 = param::kEffect::kEffectParam1;
// Counts from 1, so kParam(1) is kParam1 itself.
constexpr int kParam(int n) {
    return kParam1 + n - 1;
}
// The band points' values: what copy, paste and the defaults carry.
constexpr int kPointParams[] = {kParam(2),  kParam(3),  kParam(6),  kParam(7),  kParam(10), kParam(11),
                                kParam(14), kParam(15), kParam(18), kParam(19), kParam(22), kParam(23)};
constexpr int kFrequencyParams[] = {kParam(2), kParam(6), kParam(10), kParam(14), kParam(18), kParam(22)};
constexpr int kGainParams[] = {kParam(3), kParam(7), kParam(11), kParam(15), kParam(19), kParam(23)};
constexpr int kLowOnParam = kParam(4);
constexpr int kHighOnParam = kParam(24);
constexpr int kDefaultParams = 27;
// Model indices of each band: frequency, gain, Q.
constexpr int kBandIndex[CVEQGraph::kBands][3] = {{6, 5, -1},   {10, 8, 9},   {14, 12, 13},
                                                  {18, 16, 17}, {22, 20, 21}, {26, 25, -1}};
// Limits on the model index that valueChanged accepts. The -1 of an idle pending slot falls
// outside them.
constexpr int kFirstWritable = 2;
constexpr int kLastWritable = 27;
constexpr double kHighRate = 88200.0;
constexpr int kPointerFrames = 12;

const QColor kTotal(255, 255, 255);
const QColor kScale(103, 119, 132);
// Dim colours are for bands at rest, the bright ones below for the band being dragged; both are
// indexed by band - 1.
const QColor kDim[CVEQGraph::kBands] = {{120, 9, 11}, {120, 78, 12}, {108, 112, 13},
                                        {6, 112, 13}, {6, 112, 115}, {108, 8, 139}};
const QColor kBright[CVEQGraph::kBands] = {{255, 0, 0}, {255, 152, 0}, {255, 255, 0},
                                           {0, 255, 0}, {0, 255, 255}, {204, 0, 255}};

using TBoundValue::kRefresh, TBoundValue::kDefault, TBoundValue::kPaste, TBoundValue::kCopy,
    TBoundValue::kAltDefault;

} // namespace

CVEQGraph::CVEQGraph(QWidget* parent, const char* name)
    : QLabel(parent), mGraph(QPoint(28, 21), QPoint(501, 160)), mModel(std::make_unique<CVEQ>()) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    setPointerImgFilename(QStringLiteral(":/img/k9rx_tone9_veqpointer.png"));
    ChangeHighFreq();
    setDefault();
    setNumDefaultKind(0);
}

CVEQGraph::~CVEQGraph() = default;

QSize CVEQGraph::sizeHint() const {
    // The preferred size is that of the background texture, with 40 by 30 when the palette has
    // none.
    const QPixmap texture = palette().brush(backgroundRole()).texture();
    return texture.isNull() ? QSize(40, 30) : texture.size();
}

// Bands count from 1. For a band out of range this and the two lookups below return -1.
int CVEQGraph::GetFreqTag(int band) {
    return band >= 1 && band <= kBands ? kBandIndex[band - 1][0] : -1;
}
int CVEQGraph::GetLevTag(int band) {
    return band >= 1 && band <= kBands ? kBandIndex[band - 1][1] : -1;
}
int CVEQGraph::GetQTag(int band) {
    // Narrower than the other two, since bands 1 and 6 have no Q.
    return band >= 2 && band <= 5 ? kBandIndex[band - 1][2] : -1;
}

void CVEQGraph::setPointerImgFilename(const QString& path) {
    mPointerPath = path;
    mPointer = NS_Utilities::loadPixmap(path);
}

// Fills the model alone; parameters in memory keep their values, unlike with doDefault.
void CVEQGraph::setDefault() {
    for (int k = 0; k < kModelValues && k < CVEQ::kParameterCount; ++k)
        mModel->setParameter(k, graphtab::kVeqModelDefaults[k]);
}

void CVEQGraph::ChangeHighFreq() {
    // The right end of the frequency axis follows the model's rate, so this must be called after
    // each setSampleRate.
    mHighFreq = mModel->sampleRate() >= kHighRate ? 40000.0 : 20000.0;
}

// ---- Binding --------------------------------------------------------------------------------

int CVEQGraph::get(int parameter) const {
    // Neither this nor write tests mMemAPI, so callers check ready() first.
    return mMemAPI->MAPI_getIndParam(element, short(parameter), channel, false, nullptr);
}

void CVEQGraph::write(int parameter, int value) {
    mMemAPI->MAPI_setIndParam(element, short(parameter), channel, value, mMemAPI->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::ePostToConsole);
}

// Builds one converter per effect position from the memory range and the model range. Clearing
// first lets a second connect start afresh.
void CVEQGraph::InitialiseEffect(IMemAPI* api) {
    mMappings.clear();
    for (int i = 0; i < kVeqPositions; ++i) {
        int kind = 0;
        float low = 0, high = 0;
        const int k = memAPI2Effect(i);
        if (!veqModelRange(k, kind, low, high)) {
            // The empty entry keeps list index and effect position equal. Users of the list must
            // test for null.
            mMappings.push_back(nullptr);
            continue;
        }
        const short p = short(i + kVeqFirstEffectParam);
        const int memMin = api->MAPI_getIndParamMin(element, p, channel, nullptr);
        const int memMax = api->MAPI_getIndParamMax(element, p, channel, nullptr);
        mMappings.push_back(VEQParam::createParam(kind, memMin, memMax, low, high));
    }
}

void CVEQGraph::connectMemAPI() {
    if (!ready())
        return;
    mMemAPI->MAPI_lock(true);
    InitialiseEffect(mMemAPI);
    for (int p = kVeqFirstEffectParam; p < kVeqFirstEffectParam + kVeqPositions; ++p) {
        const quint32 key = IMemAPI::observerKey(element, p, channel);
        // Removing the key first keeps a repeated connect from registering the observer twice.
        mMemAPI->MAPI_unregisterObserver(this, key);
        mMemAPI->MAPI_registerObserver(this, key, nullptr);
    }
    followSampleRate();
    mMemAPI->MAPI_lock(false);
    mConnected = true;
    // Run after the lock is released and the mappings exist, since refresh reads through them.
    process(nullptr, kRefresh, 0);
}

void CVEQGraph::followSampleRate() {
    QObject* notifier = mMemAPI->MAPI_fsNotifier(nullptr);
    // An unchanged notifier is left alone, so this can be called on each refresh.
    if (!notifier || notifier == mRateNotifier)
        return;
    // The notifier is known only as a QObject, so the connection is made by signal name.
    connect(notifier, SIGNAL(valueChanged(int)), this, SLOT(handle_sampleFreqChange(int)),
            Qt::UniqueConnection);
    mRateNotifier = notifier;
}

void CVEQGraph::refresh() {
    const int rate = mMemAPI->MAPI_frequency(nullptr);
    // The model runs at 44100, 48000, 88200 or 96000. Any other rate is shown as 48000, so 192000
    // gets the axis that ends at 20000.
    double modelRate = 48000.0;
    if (rate == 44100)
        modelRate = 44100.0;
    else if (rate == 88200 || rate == 96000)
        modelRate = rate;
    mModel->setSampleRate(modelRate);
    ChangeHighFreq();
    for (int i = 0; i < kVeqPositions && i < int(mMappings.size()); ++i) {
        if (!mMappings[size_t(i)])
            continue;
        const int v = get(i + kVeqFirstEffectParam);
        // Position i is translated twice: to its memory parameter for the read and to its model
        // index for the store.
        mModel->setParameter(memAPI2Effect(i), mMappings[size_t(i)]->memAPI2Value(v));
    }
}

void CVEQGraph::process(const quint8* data, int operation, quint32) {
    if (!ready())
        return;
    if (TBoundValue::repostOffGuiThread(*this))
        return;
    // Copy and paste hand the stream through the data pointer.
    auto* stream = const_cast<QDataStream*>(reinterpret_cast<const QDataStream*>(data));
    switch (operation) {
    case kRefresh:
        // A session load makes the sample-rate notifier anew: a graph read again follows the new one.
        followSampleRate();
        refresh();
        break;
    case kDefault:
    case kAltDefault:
        // Restores just the twelve frequencies and gains; doDefault covers all 27 parameters.
        for (int p : kPointParams)
            write(p, mMemAPI->MAPI_getIndParamDefault(element, short(p), channel, false, nullptr));
        break;
    case kPaste:
        if (stream) {
            for (int p : kPointParams) {
                // Reading comes before the check, so a record that does not match is skipped and
                // the next one still lines up. The order must be that of kCopy.
                TParamInfoReader record(stream);
                if (stream->status() == QDataStream::Ok &&
                    mMemAPI->MAPI_identicalElements(element, short(p), record.param, nullptr))
                    write(p, record.value);
            }
        }
        break;
    case kCopy:
        if (stream)
            for (int p : kPointParams)
                TParamInfoWriter(*this, get(p), stream, short(p));
        break;
    default:
        break;
    }
    update();
}

void CVEQGraph::handle_sampleFreqChange(int) {
    if (!ready())
        return;
    // The rate argument is ignored because refresh asks the API for the rate itself.
    refresh();
    // Each frequency goes to the console again with the value it holds.
    for (int p : kFrequencyParams)
        mMemAPI->MAPI_postParamChangeMIDImsg(element, short(p), channel, get(p));
    update();
}

void CVEQGraph::doFlat() {
    if (!ready())
        return;
    // The outer bands are switched off only while their type is below 2.
    if (mModel->lowType() < 2)
        write(kLowOnParam, 0);
    if (mModel->highType() < 2)
        write(kHighOnParam, 0);
    for (int p : kGainParams) {
        // For a parameter below the first effect parameter the unsigned difference wraps to a huge
        // number, which the size test rejects.
        const size_t i = size_t(p - kVeqFirstEffectParam);
        auto* linear = i < mMappings.size() ? dynamic_cast<LinearVEQParam*>(mMappings[i].get()) : nullptr;
        // The middle of the memory range stands for no gain, with the fraction dropped: 0 to 127
        // gives 63. Gains without a linear mapping are left as they are.
        if (linear)
            write(p, int(float(linear->memMin()) + float(linear->memMax() - linear->memMin()) * 0.5f));
    }
    update();
}

void CVEQGraph::doDefault() {
    if (!ready())
        return;
    for (int p = kParam1; p < kParam1 + kDefaultParams; ++p)
        write(p, mMemAPI->MAPI_getIndParamDefault(element, short(p), channel, false, nullptr));
    update();
}

// Writes whatever SetVolatileData stored last, so the two calls belong together. An index without
// a mapping is ignored.
void CVEQGraph::valueChanged() {
    if (!ready() || mPendingIndex < kFirstWritable || mPendingIndex > kLastWritable)
        return;
    const int i = effect2MemAPI(mPendingIndex);
    if (i < 0 || i >= int(mMappings.size()) || !mMappings[size_t(i)])
        return;
    write(i + kVeqFirstEffectParam, mMappings[size_t(i)]->value2MemAPI(mPendingValue));
}

void CVEQGraph::SetVolatileData(int index, float value) {
    mPendingIndex = index;
    mPendingValue = value;
}

void CVEQGraph::GetVolatileData(int* index, float* value) const {
    // Either pointer may be null when the caller wants one value.
    if (index)
        *index = mPendingIndex;
    if (value)
        *value = mPendingValue;
}

// ---- Zoom -----------------------------------------------------------------------------------

void CVEQGraph::ZoomIn() {
    // Halving both ends keeps the zero line at the same height. The new span must stay above 2:
    // from 40 it goes to 20, 10, 5 and 2.5, and then stops. The view changes here, but doZoomIn
    // asks for the repaint.
    if ((mTop - mBottom) / 2 > 2) {
        mTop /= 2;
        mBottom /= 2;
    }
}

void CVEQGraph::ZoomOut() {
    // Doubling stops before the span reaches 200, so 40 grows to 80 and 160 and no further.
    if ((mTop - mBottom) * 2 < 200) {
        mTop *= 2;
        mBottom *= 2;
    }
}

void CVEQGraph::ShiftUp() {
    // Lowering both limits moves the curves up by an eighth of the span. From 20 and -20 the step
    // is 5, and after four steps the top is 0 and shifting ends. ShiftDown mirrors this at the
    // bottom limit.
    if (mTop > 0) {
        const double step = (mTop - mBottom) / 8;
        mTop -= step;
        mBottom -= step;
    }
}

void CVEQGraph::ShiftDown() {
    if (mBottom < 0) {
        const double step = (mTop - mBottom) / 8;
        mTop += step;
        mBottom += step;
    }
}

void CVEQGraph::doZoomIn() {
    ZoomIn();
    update();
}

void CVEQGraph::doZoomOut() {
    ZoomOut();
    update();
}

// ---- Painting -------------------------------------------------------------------------------

void CVEQGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap own = pixmap(Qt::ReturnByValue);
    if (!own.isNull())
        painter.drawPixmap(0, 0, own);
    else
        painter.eraseRect(rect());
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(7);
    font.setWeight(25);
    painter.setFont(font);
    painter.setPen(QPen(kScale, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the width given, so right minus left puts it
    // exactly on columns 28 and 501.
    painter.drawRect(mGraph.left(), mGraph.top(), mGraph.right() - mGraph.left(),
                     mGraph.bottom() - mGraph.top());
    VeqGraphAxes::drawVerticalScale(painter, mGraph, mTop, mBottom);
    mFrequencyLabels = VeqGraphAxes::drawHorizontalScale(painter, mGraph, mMinFreq, mHighFreq);
    drawGraph(painter, mGraph);
}

void CVEQGraph::drawCurve(QPainter& painter, int part, const QColor& colour, int wd, int hd) {
    painter.setPen(colour);
    QPoint previous;
    // Takes one sample per pixel column and joins it to the one before; column 0 has no
    // predecessor. Part 0 is the sum of the bands.
    for (int j = 0; j < wd; ++j) {
        const double f = VeqGraphAxes::BinToFreq(j, mMinFreq, mHighFreq, wd);
        const double level = mModel->filterPower(f, std::int16_t(part));
        const QPoint point(j, VeqGraphAxes::LevToBin(level, mTop, mBottom, hd));
        if (j > 0)
            painter.drawLine(previous, point);
        previous = point;
    }
}

void CVEQGraph::drawGraph(QPainter& painter, const QRect& r) {
    painter.save();
    painter.setClipRect(r);
    // Moves the origin just inside the frame, so curves and markers use coordinates that start at
    // 0.
    painter.translate(r.left() + 1, r.top() + 1);
    const int wd = r.right() - r.left(), hd = r.bottom() - r.top();
    const int zero = VeqGraphAxes::LevToBin(0, mTop, mBottom, hd);
    painter.setPen(kScale);
    painter.drawLine(0, zero, wd, zero);
    // Counting down paints the sum over the dim bands. The selected band is skipped here and drawn
    // afterwards, so its bright curve lies on top.
    for (int part = kBands; part >= 0; --part) {
        if (part > 0 && (part == mSelected || mModel->GetEqSwValue(part) == 0))
            continue;
        drawCurve(painter, part, part == 0 ? kTotal : kDim[part - 1], wd, hd);
    }
    if (mSelected > 0 && mModel->GetEqSwValue(mSelected) != 0)
        drawCurve(painter, mSelected, kBright[mSelected - 1], wd, hd);
    for (int band = 1; band <= kBands; ++band) {
        if (mModel->GetEqSwValue(band) <= 0)
            continue;
        double level = mModel->GetEqLevValue(band);
        // Without a gain of its own, an outer band has its marker on the zero line.
        if ((band == 1 && !mG1) || (band == kBands && !mG6))
            level = 0;
        const int x = VeqGraphAxes::FreqToBin(mModel->GetEqFreqValue(band), mMinFreq, mHighFreq, wd) -
                      mPointer.width() / 2;
        // The pointer image stacks 12 frames, so a 24th of its height is half a frame and centres
        // the marker on the point.
        const int y = VeqGraphAxes::LevToBin(level, mTop, mBottom, hd) - mPointer.height() / 24;
        // Frames 0 to 5 are the normal markers and 6 to 11 the selected ones: band 3 uses frame 2,
        // or 8 when selected.
        const int frame = band == mSelected ? band + 5 : band - 1;
        const QPoint at(x, y);
        NS_Utilities::drawPartialPixmap(painter, QPoint(0, frame), mPointer, QSize(1, kPointerFrames), &at);
    }
    painter.restore();
}

// ---- Mouse ----------------------------------------------------------------------------------

QPoint CVEQGraph::pickPoint(int band) const {
    const int w = mGraph.right() - mGraph.left() + 1, h = mGraph.bottom() - mGraph.top() + 1;
    return {VeqGraphAxes::FreqToBin(mModel->GetEqFreqValue(band), mMinFreq, mHighFreq, w),
            VeqGraphAxes::LevToBin(mModel->GetEqLevValue(band), mTop, mBottom, h)};
}

void CVEQGraph::SearchPoint(const QPoint& point, int band, int& bestDistance) {
    if (mModel->GetEqSwValue(band) == 0)
        return;
    const QPoint at = pickPoint(band);
    // 32-bit squares: far points must not wrap round.
    const qint32 dx = at.x() - point.x(), dy = at.y() - point.y();
    const int distance = int(std::sqrt(double(dx) * dx + double(dy) * dy));
    // The first enabled band is taken whatever bestDistance holds. Later ones must be strictly
    // nearer in whole pixels, so a tie goes to the lower band.
    if (mPick.band != 0 && distance >= bestDistance)
        return;
    bestDistance = distance;
    mPick.band = band;
    mPick.freqIndex = GetFreqTag(band);
    mPick.gainIndex = GetLevTag(band);
    mPick.qIndex = GetQTag(band);
    mPick.frequency = mModel->GetEqFreqValue(band);
    mPick.gain = mModel->GetEqLevValue(band);
    mPick.q = mPick.qIndex >= 0 ? mModel->GetEqQValue(band) : -1;
}

void CVEQGraph::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->localPos().toPoint();
    if (!mGraph.contains(p))
        return;
    mDragging = true;
    mPress = p;
    mLeftRow = false;
    mLeftColumn = false;
    mSelected = 0;
    mPendingIndex = -1;
    mPendingValue = 0;
    mPick = Pick();
    int best = 0;
    // There is no limit on the distance: a press anywhere in the graph takes the nearest enabled
    // band. With all bands off, mPick.band stays 0 and the drag does nothing.
    const QPoint relative = p - mGraph.topLeft();
    for (int band = 1; band <= kBands; ++band)
        SearchPoint(relative, band, best);
    if (mPick.band == 0)
        return;
    mSelected = mPick.band;
    // The middle bands can always change gain, the outer ones only while their flag mG1 or mG6 is
    // set.
    mGainDraggable =
        (mSelected >= 2 && mSelected <= 5) || (mSelected == 1 && mG1) || (mSelected == kBands && mG6);
    mPendingIndex = mPick.freqIndex;
    mPendingValue = mPick.frequency;
    // The press values stay fixed during the drag, and each move is worked out from them, so
    // rounding does not build up.
    mPressFreq = mPick.frequency;
    mPressGain = mPick.gain;
    mPressQ = mPick.q;
    if (p.x() > mGraph.left() && p.x() < mGraph.right() && p.y() > mGraph.top() && p.y() < mGraph.bottom())
        repaint();
}

void CVEQGraph::mouseMoveEvent(QMouseEvent* event) {
    if (!mDragging || mPick.band == 0)
        return;
    const QPoint p = event->localPos().toPoint();
    // Once the pointer has left the pressed row or column, that axis stays active until release. A
    // purely horizontal drag thus never rewrites the gain.
    mLeftRow = mLeftRow || p.y() != mPress.y();
    mLeftColumn = mLeftColumn || p.x() != mPress.x();
    const int w = mGraph.right() - mGraph.left() + 1, h = mGraph.bottom() - mGraph.top() + 1;
    if (mGainDraggable && mLeftRow) {
        const double span = mTop - mBottom;
        // The gain at the press becomes a pixel row, which is moved and turned back. With limits
        // 20 and -20 over 140 rows, gain 0 is row 70; 7 pixels up gives row 63, which is a gain of
        // 2.
        const int pressBin = int((mTop - mPressGain) * h / span);
        const float gain = float(mTop - double(pressBin + (p.y() - mPress.y())) / h * span);
        mPick.gain = gain;
        SetVolatileData(mPick.gainIndex, gain);
        // Has to be written now, because the frequency below reuses the same pending slot.
        valueChanged();
    }
    if (!mLeftColumn)
        return;
    // Decades per pixel. An axis from 20 to 20000 has 3 decades on 474 pixels, so moving 158
    // pixels right multiplies the frequency by ten.
    const double s = std::log10(mHighFreq / mMinFreq) / w;
    // The logarithm needs a positive frequency; otherwise the drag counts from the left edge. The
    // clamp below keeps the conversion to int defined.
    const double pressLog = mPressFreq > 0 ? std::log10(mPressFreq / mMinFreq) / s : 0.0;
    const int pressBin = int(std::clamp(pressLog, -1e6, 1e6));
    const float frequency = float(mMinFreq * std::pow(10.0, (pressBin + (p.x() - mPress.x())) * s));
    mPick.frequency = frequency;
    SetVolatileData(mPick.freqIndex, frequency);
    valueChanged();
}

void CVEQGraph::mouseReleaseEvent(QMouseEvent*) {
    mDragging = false;
    mSelected = 0;
    // Back to the idle index, so a later valueChanged writes nothing. The repaint returns the band
    // to its dim curve and normal marker.
    mPendingIndex = -1;
    mPendingValue = 0;
    mPick = Pick();
    repaint();
}
