/*
 * Draws a reverb effect as a skewed room and lets its handles be dragged or wheeled. Parameter
 * values pass through SetParameter into the RevShape model, which supplies the curves; the call
 * marks the picture layers that depend on the value and asks for a repaint. paintEvent then has
 * updateData rebuild the marked layers into point lists, and draws the bands, the curves, the
 * handles and the edit marker from them. The zoom index picks the time span shared by the model
 * and the drawing, so a new zoom marks every layer. Mouse events are passed on to the handle under
 * the pointer, and the zoom stays put during a drag.
 */
#include "CReverbGraph.h"

#include "AxisConv.h"
#include "GraphTables.h"
#include "MemAPIMouseFilter.h"
#include "ReverbKnob.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Picture geometry.
constexpr int kFrontLeft = 39, kFrontRight = 319, kFloorY = 293;
// The back edge lies 90 pixels right of and 90 above the front one (39 to 129, 293 to 203), so a
// step into the depth is one pixel right and one up. kCurvePoints is 90 to give the floor and wall
// curves one point per such step.
constexpr int kBackLeft = 129, kBackRight = 409, kBackY = 203;
// This is kFloorY less kLevelPixels, 293 - 84 = 209: the height a level of 0 reaches at the front.
constexpr int kWallTop = 209;
constexpr float kLevelPixels = 84.0f;
constexpr float kLevelRange = 60.0f;
// Equals the number of revType values and bounds the first index into kRevGraphDefaults; a new
// type needs a row there as well.
constexpr int kTypes = 6;
constexpr int kDefaultsCount = 14;
// A span counts as fitting only while the longest time stays below this share of it: with a span
// of 1000 ms, a time of 960 ms already takes the next one.
constexpr float kZoomFit = 0.95f;

// One handle: the effect parameter it stands for in the graph, the two ends of its track, its
// caption and image, and the range handed to setDisplayRange. The tracks along the time axis are
// 280 pixels long, one pixel per envelope point; the slanted ones cover 90 by 90 pixels like the
// depth of the room.
struct KnobRow {
    int parameter;
    QPoint start, end, caption;
    int captionWidth;
    const char* image;
    bool threeFrames;
    float minimum, maximum;
};
// In creation order: the n-th handle is bound to effect parameter n.
const KnobRow kKnobRows[] = {
    {1, {36, 317}, {316, 317}, {89, 0}, 36, "ReverbTimeKnobWithAlpha.png", false, 0, 69},
    {3, {36, 331}, {316, 331}, {83, 0}, 42, "ReverbInitialDelayWithAlpha.png", false, 0, 1250},
    {7, {126, 94}, {406, 94}, {61, 0}, 18, "ReverbHiRatioWithAlpha.png", true, 1, 10},
    {8, {126, 108}, {406, 108}, {73, 0}, 18, "ReverbLowRatioWithAlpha.png", true, 1, 14},
    {2, {126, 122}, {406, 122}, {71, 0}, 12, "ReverbDiffusionWithAlpha.png", false, 0, 10},
    {6, {36, 359}, {316, 359}, {75, 0}, 12, "ReverbRoomSizeWithAlpha.png", true, 0, 31},
    {9, {36, 345}, {316, 345}, {54, 0}, 12, "ReverbDelayWithAlpha.png", false, 0, 63},
    {12, {320, 294}, {410, 204}, {30, 10}, 36, "ReverbLowFreqWithAlpha.png", false, 1, 59},
    {4, {36, 125}, {126, 35}, {4, 10}, 36, "ReverbHPFWithAlpha.png", false, 0, 52},
    {5, {0, 90}, {90, 0}, {4, 10}, 36, "ReverbLPFWithAlpha.png", false, 34, 60},
};

// Turns a level from -60 to 0 into a height from 0 to 84 pixels; -30 gives 30 / 60 * 84 = 42.
// Levels outside the range are limited, and a NaN or infinite level counts as -60, so that it lies
// on the floor instead of reaching the integer conversion.
int levelPixels(float level) {
    const float l = std::clamp(std::isfinite(level) ? level : -kLevelRange, -kLevelRange, 0.0f);
    return int((l + kLevelRange) / kLevelRange * kLevelPixels);
}

} // namespace

const QColor CReverbGraph::kMarker(204, 255, 0);
const QColor CReverbGraph::kCurve(255, 0, 255);

CReverbGraph::CReverbGraph(QWidget* parent, const char* name)
    : QWidget(parent), mShape(std::make_unique<RevShape>()) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    mShape->SetReverbType(0);
    // The bands stand 20, 50 and 80 steps into the depth from the front corner (39, 293): 39 + 20
    // = 59 and 293 - 20 = 273 for band 0. Each right corner is 280 pixels further on. Band 0 is
    // the front one, band 2 the rearmost.
    mFloorLeft = {QPoint(59, 273), QPoint(89, 243), QPoint(119, 213)};
    mFloorRight = {QPoint(339, 273), QPoint(369, 243), QPoint(399, 213)};
    // Two points more than the envelope has: the floor corners at the first and last index close
    // the outline.
    for (auto& polygon : mPolygons)
        polygon = QVector<QPoint>(kEnvelopePoints + 2);
    mReverbTimePoints = QVector<QPoint>(kCurvePoints);
    mFilterPoints = QVector<QPoint>(kCurvePoints);
    for (int b = 0; b < kBands; ++b) {
        mLine[size_t(b)] = series(2 - b, 0);
        mFill[size_t(b)] = series(5 - b, 0);
        mHatch[size_t(b)] = series(5 - b, 10);
    }
    mShape->SetSpan(float(graphtab::kRevZoomSpans[mZoom]));
    // The model must deliver as many points as mEnvelope holds, because GetEnvelopeLine is given
    // only the bare pointer and the band.
    mShape->SetPointCount(kEnvelopePoints);
    // The handles have to exist before setDefaults below, which looks them up to give them their
    // starting values. Their parent is the graph, which is how knobs() finds them and what deletes
    // them.
    for (const KnobRow& row : kKnobRows) {
        auto* knob = new ReverbKnob(row.parameter, row.start, row.end, row.caption, row.captionWidth,
                                    QString::fromLatin1(row.image), row.threeFrames, this);
        knob->setDisplayRange(row.minimum, row.maximum);
    }
    // Besides the values, this marks all five layers through SetParameter, so the first updateData
    // builds every point list.
    setDefaults(Large_Hall);
    setNumDefaultKind(0);
    setUndoEnable(false);
    // The memory interface's filter keeps the handles' undo steps: a wheel run as on any knob, and a
    // press that only picks a handle up leaves none.
    setProperty(MemAPIMouseFilter::kWheelWritesProperty, true);
}

CReverbGraph::~CReverbGraph() = default;

// The table holds three integers per colour, hence the factor 3: index 4 starts at entry 12. The
// index is limited to the eleven steps 0 to 10, but s is not limited and must name an existing
// series.
QColor CReverbGraph::series(int s, int index) const {
    const int* rgb = &graphtab::kRevColourSeries[s][3 * std::clamp(index, 0, 10)];
    return QColor(rgb[0], rgb[1], rgb[2]);
}

QList<ReverbKnob*> CReverbGraph::knobs() const {
    return findChildren<ReverbKnob*>(QString(), Qt::FindDirectChildrenOnly);
}

float CReverbGraph::span() const {
    return float(graphtab::kRevZoomSpans[std::clamp(mZoom, 0, kZoomCount - 1)]);
}

// ---- Parameters and zoom --------------------------------------------------------------------

float CReverbGraph::GetParameter(int parameter) const {
    const RevShape& s = *mShape;
    switch (parameter) {
    case 1:
        return s.timeIndex();
    case 2:
        return s.diffusion();
    case 3:
        return s.initialDelayParam();
    case 4:
        return s.hpfIndex();
    case 5:
        return s.lpfIndex();
    case 6:
        return s.roomSize();
    case 7:
        return s.highRatio();
    case 8:
        return s.lowRatio();
    case 9:
        return s.decay();
    case 10:
        return s.mix();
    case 11:
        return s.kind();
    case 12:
        return s.lowFreqIndex();
    default:
        return 0;
    }
}

// The outlines take the last colour step whatever the diffusion is, while the fill follows it. At
// 10 the fill equals the hatch colour set in the constructor, so the hatching merges into the
// surface. Only pens and brushes change here; no point list depends on these colours.
void CReverbGraph::setDiffusionColours(int diffusion) {
    const int d = std::clamp(diffusion, 0, 10);
    for (int b = 0; b < kBands; ++b) {
        mLine[size_t(b)] = series(2 - b, 10);
        mFill[size_t(b)] = series(5 - b, d);
    }
}

// Stores the value in the model first, then lets the zoom follow, then marks layers. Numbers 0 and
// 13 are accepted without effect on the model, since setDefaults runs through all fourteen; other
// unknown numbers return without a repaint.
void CReverbGraph::SetParameter(int parameter, float value) {
    // Converting a float beyond the int range is undefined in C++, so the value is limited first
    // and NaN or infinity becomes 0. The conversion cuts towards zero: 3.9 becomes 3.
    const int v = std::isfinite(value) ? int(std::clamp(value, -1e6f, 1e6f)) : 0;
    RevShape& s = *mShape;
    const bool bands[3] = {true, true, true};
    bool band[3] = {false, false, false};
    bool reverbTime = false, filter = false;
    auto all = [&] { std::copy(bands, bands + 3, band); };
    switch (parameter) {
    case 1:
        s.SetReverbTime_param(v);
        all();
        reverbTime = true;
        break;
    case 2:
        s.SetDiffusion(v);
        setDiffusionColours(v);
        all();
        break;
    case 3:
        s.SetInitialDelay_param(v);
        all();
        reverbTime = true;
        break;
    case 4:
        s.SetHPF_param(v);
        all();
        filter = true;
        break;
    case 5:
        s.SetLPF_param(v);
        all();
        filter = true;
        break;
    case 6:
        s.SetRoomSize(v);
        all();
        reverbTime = true;
        break;
    case 7:
        s.SetHighRatio_param(v);
        // The high ratio shapes only the rear band, and the low ratio below the two in front of
        // it, so the other envelopes are kept as built.
        band[2] = true;
        reverbTime = true;
        break;
    case 8:
        s.SetLowRatio_param(v);
        band[0] = band[1] = true;
        reverbTime = true;
        break;
    case 9:
        s.SetDecay(v);
        all();
        break;
    case 10:
        s.SetMix(v);
        break;
    case 11:
        s.SetReverbType(v);
        all();
        break;
    case 12:
        s.SetLowFreq_param(v);
        all();
        reverbTime = true;
        break;
    case 0:
    case 13:
        break;
    default:
        return;
    }
    // Must follow the switch, because the fit reads the reverb time and initial delay just stored
    // in the model.
    AutoZoom(parameter);
    // Marks are added to those already set, never replaced: several parameters may change before
    // the next paint, and a zoom change just above may have marked everything.
    for (int b = 0; b < kBands; ++b)
        mDirty[size_t(b)] = mDirty[size_t(b)] || band[b];
    mDirty[kReverbTimeLayer] = mDirty[kReverbTimeLayer] || reverbTime;
    mDirty[kFilterLayer] = mDirty[kFilterLayer] || filter;
    update();
}

void CReverbGraph::markAll() {
    mDirty.fill(true);
}

// mZoom is set before anything else because span() reads it, and before the signal so that a slot
// calling setZoom with the announced number returns at once instead of looping. All layers are
// marked, since the envelopes and the floor curve are scaled by the span.
void CReverbGraph::applyZoom(int index) {
    mZoom = index;
    mShape->SetSpan(span());
    announceZoom();
    markAll();
    update();
}

void CReverbGraph::announceZoom() {
    // Binding to the memory holds every bound object's signals while the unit's values arrive; a zoom
    // fitted to them then would leave the readout naming the span before it.
    if (signalsBlocked())
        return;
    mAnnouncedZoom = mZoom;
    emit zoomUpdated(mZoom);
}

void CReverbGraph::process(const quint8*, int operation, quint32) {
    if (operation == 0 && mAnnouncedZoom != mZoom)
        announceZoom();
}

void CReverbGraph::AutoZoom(int parameter) {
    if (!mAutoZoomAllowed)
        return;
    // The parameters that move a handle along the time axis (-1: after a handle's release).
    const bool moves = parameter == -1 || parameter == 1 || parameter == 3 || parameter == 6 ||
                       parameter == 7 || parameter == 8 || parameter == 11;
    if (!moves)
        return;
    // An exact fit may also narrow the span. Parameters 3, 7 and 8 never get one, even with
    // automatic zoom on; they only widen the span when a handle needs it. A new reverb type (11)
    // gets one even with automatic zoom off.
    const bool exact = (mAutoZoom || parameter == 11) && parameter != 3 && parameter != 7 && parameter != 8;
    // Without automatic zoom a released handle keeps the span it was dragged on, so that it rests
    // where the drag left it; the next change from memory or a wheel step refits.
    if (parameter == -1 && !exact)
        return;
    fitZoom(exact);
}

float CReverbGraph::longestHandleTime() const {
    float longest = 0;
    for (const ReverbKnob* knob : knobs()) {
        float t = 0;
        if (knob->graphAxisTime(&t))
            longest = std::max(longest, t);
    }
    return longest;
}

// Looks for the first span in table order that holds both the reverb with its initial delay and
// the farthest handle, and falls back to the last span if none does. An exact fit takes that index
// as the new chosen zoom; otherwise it is used only when a handle lies beyond both the chosen span
// and the current one.
void CReverbGraph::fitZoom(bool exact) {
    const float handles = longestHandleTime();
    const RevLine& line = mShape->currentLine();
    const float t = std::max(float(line.reverbTimeMs()) + line.initialDelay(), handles);
    int index = kZoomCount - 1;
    for (int k = 0; k < kZoomCount - 1; ++k) {
        if (t < kZoomFit * float(graphtab::kRevZoomSpans[k])) {
            index = k;
            break;
        }
    }
    if (exact) {
        mChosenZoom = index;
    } else {
        // The chosen span while it shows every handle; a handle beyond the span, which would sit
        // pinned at its track's end, widens it only as long as it needs to.
        const float chosen = float(graphtab::kRevZoomSpans[std::clamp(mChosenZoom, 0, kZoomCount - 1)]);
        // This also undoes an earlier widening: with zoom 3 chosen and 5 drawn, the graph returns
        // to 3 once the handles fit there again. While they fit only in 5, the next branch leaves
        // 5 alone.
        if (handles <= chosen)
            index = mChosenZoom;
        else if (handles <= span())
            return;
        else
            index = std::max(index, mChosenZoom);
    }
    if (index != mZoom)
        applyZoom(index);
}

void CReverbGraph::setZoom(int zoom) {
    if (zoom == mZoom)
        return;
    // The second comparison is needed after limiting: a request for 12 while 8 is drawn becomes 8
    // and must not cause another signal.
    const int clamped = std::clamp(zoom, 0, kZoomCount - 1);
    if (clamped == mZoom)
        return;
    // Recorded before applyZoom, whose signal may run code that leads back into a fit using this
    // value.
    mChosenZoom = clamped;
    applyZoom(clamped);
}

void CReverbGraph::setDefaults(int type) {
    if (type < 0 || type >= kTypes)
        return;
    // The list is fetched once, as the handles do not change within the loop. Parameters 0, 10, 11
    // and 13 have no row in kKnobRows and so reach only the model.
    const QList<ReverbKnob*> handles = knobs();
    for (int p = 0; p < kDefaultsCount; ++p) {
        const int v = graphtab::kRevGraphDefaults[type][p];
        for (ReverbKnob* knob : handles) {
            if (knob->graphParameter() == p) {
                knob->initValue(v);
                break;
            }
        }
        SetParameter(p, float(v));
    }
}

void CReverbGraph::setReverbType(revType type) {
    // The defaults know six types only.
    if (type == mType || int(type) < 0 || int(type) >= kTypes)
        return;
    mType = type;
    setDefaults(type);
    // Two neighbouring types share one kind in the model: 0 and 1 give 0, 2 and 3 give 1, 4 and 5
    // give 2. This has to come after setDefaults, which also sets the kind through parameter 11.
    // The layers are still marked from there, so the next paint uses the kind set here.
    mShape->SetReverbType(int(type) / 2);
}

// ---- Binding --------------------------------------------------------------------------------

void CReverbGraph::connectMemAPI() {
    if (!memAPIReady() || !mMemAPI)
        return;
    mConnected = true;
    // The address number counts the handles in list order and is not the row's parameter: the
    // second handle has graph parameter 3 but is bound to kEffectParam2. Reordering kKnobRows
    // therefore changes the bindings.
    int n = 1;
    for (ReverbKnob* knob : knobs()) {
        knob->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam%1").arg(n++));
        mMemAPI->MAPI_assignServerChannel(knob, channel);
    }
    // The unit's own values, not the type's defaults the graph was made with, choose the span.
    if (mAutoZoomAllowed)
        fitZoom(true);
    update();
}

TMemProxy* CReverbGraph::realMemoryProxy(QMouseEvent* event) {
    // The handle under the pointer is the proxy concerned; between handles, or without an event,
    // there is none.
    return event ? knobAt(event->localPos().toPoint()) : nullptr;
}

// ---- Layers ---------------------------------------------------------------------------------

void CReverbGraph::UpdateEnvelopePoints(int band, const QPoint& left, const QPoint& right) {
    // mEnvelope is a scratch buffer shared by the bands and overwritten on each call. Each level
    // becomes one pixel column above the band's floor line: for band 0, a level of -30 at k = 100
    // gives the point (159, 273 - 42 = 231).
    mShape->GetEnvelopeLine(mEnvelope.data(), band);
    QVector<QPoint>& polygon = mPolygons[size_t(band)];
    polygon[0] = left;
    for (int k = 0; k < kEnvelopePoints; ++k)
        polygon[k + 1] =
            QPoint(left.x() + k, std::min(left.y(), left.y() - levelPixels(mEnvelope[size_t(k)])));
    polygon[kEnvelopePoints + 1] = right;
}

void CReverbGraph::UpdateReverbTimePoints() {
    // Each point is first laid out on an upright grid, time to the right and one row up per point,
    // and then slanted onto the floor by AxisConv. A value of half the span gives an offset of 140
    // and x = 179; longer times stop at the front's right edge, 319.
    mShape->GetReverbTimeCurve(mReverbTime.data(), kCurvePoints);
    AxisConv conv;
    conv.SetAxisX(kFrontLeft, kFloorY, kFrontRight, kBackY, kFrontLeft, kFloorY, kBackLeft, kBackY,
                  float(kFrontRight - kFrontLeft));
    const float s = span();
    for (int i = 0; i < kCurvePoints; ++i) {
        const float v = mReverbTime[size_t(i)];
        const float offset = std::isfinite(v) ? std::clamp(v / s * 280.0f, -1e6f, 1e6f) : 0.0f;
        QPoint p(std::clamp(kFrontLeft + int(offset), kFrontLeft, kFrontRight), kFloorY - i);
        conv.GetPoint(p);
        mReverbTimePoints[i] = p;
    }
}

void CReverbGraph::UpdateFilterPoints() {
    // Works like the floor curve, but one column per point with the level as height, which
    // AxisConv then shifts onto the left wall. The span plays no part here.
    mShape->GetFilterCurve(mFilter.data(), kCurvePoints);
    AxisConv conv;
    conv.SetAxisY(kFrontLeft, kFloorY, kBackLeft, kWallTop, kFrontLeft, kFloorY, kBackLeft, kBackY,
                  -kLevelPixels);
    for (int i = 0; i < kCurvePoints; ++i) {
        QPoint p(kFrontLeft + i, std::clamp(kFloorY - levelPixels(mFilter[size_t(i)]), kWallTop, kFloorY));
        conv.GetPoint(p);
        mFilterPoints[i] = p;
    }
}

// Clears each mark as its layer is rebuilt, so a second call without changes does nothing. The
// pass covers geometry only; colours are read directly while painting.
void CReverbGraph::updateData() {
    for (int band = kBands - 1; band >= 0; --band) {
        if (!mDirty[size_t(band)])
            continue;
        UpdateEnvelopePoints(band, mFloorLeft[size_t(band)], mFloorRight[size_t(band)]);
        mDirty[size_t(band)] = false;
        ++mRebuilds[size_t(band)];
    }
    if (mDirty[kReverbTimeLayer]) {
        UpdateReverbTimePoints();
        mDirty[kReverbTimeLayer] = false;
        ++mRebuilds[kReverbTimeLayer];
    }
    if (mDirty[kFilterLayer]) {
        UpdateFilterPoints();
        mDirty[kFilterLayer] = false;
        ++mRebuilds[kFilterLayer];
    }
}

// ---- Painting -------------------------------------------------------------------------------

void CReverbGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap texture = palette().brush(backgroundRole()).texture();
    // Without a background texture nothing of the graph is drawn, handles included. updateData is
    // not reached then, so the marks stay set until a texture is there.
    if (texture.isNull()) {
        painter.eraseRect(rect());
        return;
    }
    updateData();
    painter.drawPixmap(0, 0, texture);
    // Back to front, so that nearer bands cover those behind them. The outlines follow in a loop
    // of their own after all the fills, which keeps the rear ones visible across the front
    // surfaces.
    for (int band = kBands - 1; band >= 0; --band) {
        painter.setPen(mFill[size_t(band)]);
        painter.setBrush(mFill[size_t(band)]);
        painter.drawPolygon(mPolygons[size_t(band)], Qt::OddEvenFill);
    }
    painter.setBrush(Qt::NoBrush);
    for (int band = kBands - 1; band >= 0; --band) {
        const QVector<QPoint>& polygon = mPolygons[size_t(band)];
        painter.setPen(mLine[size_t(band)]);
        for (int k = 1; k < polygon.size(); ++k)
            painter.drawLine(polygon[k - 1], polygon[k]);
        painter.drawLine(polygon.last(), polygon.first());
        painter.setPen(mHatch[size_t(band)]);
        const int floorY = mFloorLeft[size_t(band)].y();
        // Hatches every third column, with a different remainder for each band, so the lines of
        // overlapping bands never fall on the same column. Band 0 starts at x = 59, remainder 2,
        // and gets its first line at x = 60.
        for (int k = 1; k <= kEnvelopePoints; ++k)
            if (polygon[k].x() % 3 == band)
                painter.drawLine(polygon[k].x(), floorY, polygon[k].x(), polygon[k].y());
    }
    painter.setPen(kCurve);
    for (int i = 1; i < kCurvePoints; ++i)
        painter.drawLine(mReverbTimePoints[i - 1], mReverbTimePoints[i]);
    for (int i = 1; i < kCurvePoints; ++i)
        painter.drawLine(mFilterPoints[i - 1], mFilterPoints[i]);
    drawKnobs(painter);
    DrawEditMarker(painter);
}

void CReverbGraph::drawKnobs(QPainter& painter) {
    for (ReverbKnob* knob : knobs()) {
        const QRect r = knob->knobRect();
        painter.save();
        // Moves the origin to the handle's corner so that it can draw from (0, 0); restore()
        // undoes this and any pen or brush it sets before the next handle.
        painter.translate(r.topLeft());
        knob->DrawPrimitive(painter);
        painter.restore();
    }
}

// Draws guide lines from the edited parameter's handle to the places in the picture it affects.
// Nothing is drawn with mEdited negative, for a parameter without a handle, or while its handle is
// disabled. It reads the point lists, so updateData must have run before.
void CReverbGraph::DrawEditMarker(QPainter& painter) {
    if (mEdited < 0)
        return;
    ReverbKnob* knob = nullptr;
    for (ReverbKnob* k : knobs())
        if (k->graphParameter() == mEdited && k->IsEnabled()) {
            knob = k;
            break;
        }
    if (!knob)
        return;
    const QRect r = knob->knobRect();
    const int x = r.left(), y = r.top(), y2 = r.bottom(), x2 = r.right();
    painter.setPen(kMarker);
    painter.setBrush(Qt::NoBrush);
    auto square = [&](int left, int top) { painter.drawRect(QRect(left, top, 4, 4)); };
    auto curvePoint = [](const QVector<QPoint>& points, int i) {
        return points[std::clamp(i, 0, int(points.size()) - 1)];
    };
    switch (mEdited) {
    case 1:
    case 3:
    case 9: {
        // The guide drops from the handle to the front edge and follows the floor's slant to the
        // back. With x = 136 it starts at (139, 293), and i = 100 puts band 0's upright at x =
        // 159, y = 273, exactly on that slanted line. The index i + 1 skips the floor corner at
        // the polygon's start.
        painter.drawLine(x + 3, y, x + 3, kFloorY);
        painter.drawLine(x + 3, kFloorY, x + 93, kBackY);
        const int i = std::clamp(x - 36, 0, kEnvelopePoints - 1);
        for (int band = 0; band < kBands; ++band) {
            const QPoint f = mFloorLeft[size_t(band)];
            const QPoint p = mPolygons[size_t(band)][i + 1];
            painter.drawLine(f.x() + i, f.y(), f.x() + i, p.y() + 2);
            square(f.x() + i - 2, p.y() - 2);
        }
        break;
    }
    case 6: {
        // Outlines a slice through the room at the handle's position; 119 is the wall's top at the
        // back, 203 - 84.
        const QPoint outline[] = {{x + 3, y},    {x + 3, kFloorY},  {x + 93, kBackY},
                                  {x + 93, 119}, {x + 3, kWallTop}, {x + 3, y}};
        painter.drawPolyline(outline, 6);
        break;
    }
    case 7:
        painter.drawLine(x + 3, y2, x + 3, 201);
        square(x + 1, 201);
        break;
    case 8:
        painter.drawLine(x + 3, y2, x + 3, kBackY);
        painter.drawLine(x + 3, kBackY, x - 87, kFloorY);
        square(x - 89, 291);
        break;
    case 4: {
        // The handle's track ends at x = 126, which would give index 90, one past the last point;
        // curvePoint limits it to 89.
        const QPoint f = curvePoint(mFilterPoints, x - 36);
        painter.drawLine(x + 3, y2, x + 3, f.y() - 2);
        square(x + 1, f.y() - 2);
        break;
    }
    case 5: {
        const QPoint f = curvePoint(mFilterPoints, x2 - 45);
        painter.drawLine(x2 - 5, y2, x2 - 5, f.y() - 2);
        square(x2 - 7, f.y() - 2);
        break;
    }
    case 12: {
        // Point i of the floor curve was laid at height 293 - i, which for i = x - 320 is 613 - x.
        // The horizontal guide therefore meets the curve at its own point: x = 350 gives point 30
        // at height 263.
        const QPoint rp = curvePoint(mReverbTimePoints, x - 320);
        painter.drawLine(x, y, x, 613 - x);
        painter.drawLine(x, 613 - x, rp.x() + 3, 613 - x);
        square(rp.x() - 1, 611 - x);
        break;
    }
    default:
        break;
    }
}

// ---- Mouse ----------------------------------------------------------------------------------

ReverbKnob* CReverbGraph::knobAt(const QPoint& position) const {
    // The search goes on after a hit so that the last match wins: drawKnobs paints in the same
    // order, so that handle is the one on top.
    ReverbKnob* found = nullptr;
    for (ReverbKnob* knob : knobs())
        if (knob->knobRect().contains(position))
            found = knob;
    return found;
}

void CReverbGraph::mousePressEvent(QMouseEvent* event) {
    mPressed = nullptr;
    if (event->button() != Qt::LeftButton)
        return;
    mAutoZoomAllowed = false;
    mPressed = knobAt(event->localPos().toPoint());
    if (mPressed)
        mPressed->mousePressEvent(event);
}

void CReverbGraph::mouseMoveEvent(QMouseEvent* event) {
    if (!mPressed)
        return;
    // While this is false AutoZoom returns at once, so values set during the drag cannot rescale
    // the time axis under the pointer.
    mAutoZoomAllowed = false;
    mPressed->mouseMoveEvent(event);
}

void CReverbGraph::mouseReleaseEvent(QMouseEvent* event) {
    if (!mPressed)
        return;
    // Has to be set before AutoZoom(-1), which would otherwise return without fitting.
    mAutoZoomAllowed = true;
    mPressed->mouseReleaseEvent(event);
    AutoZoom(-1);
    mPressed = nullptr;
}

// A wheel turn over a handle moves its value a step per notch, up for up; the memory interface's
// filter makes a run of notches on one handle one undo step.
void CReverbGraph::wheelEvent(QWheelEvent* event) {
    ReverbKnob* knob = knobAt(event->position().toPoint());
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    // Whole notches count 120 each, so 240 gives 2 and -180 gives -1. Smaller turns from
    // fine-grained wheels still move one step in their direction, and 0 gives none.
    const int steps = std::abs(delta) >= 120 ? delta / 120 : (delta > 0) - (delta < 0);
    // An ignored event goes on to the parent widget, so the wheel can still scroll there. During a
    // drag the wheel is left out, so that it does not change values alongside the mouse.
    if (!knob || steps == 0 || mPressed) {
        event->ignore();
        return;
    }
    event->accept();
    mAutoZoomAllowed = true;
    knob->step(steps);
}
