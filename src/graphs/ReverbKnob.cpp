/*
 * Ties one parameter in memory to a draggable handle on the reverb graph. A refresh reads the
 * memory value, converts it to graph units, keeps it as a whole number and passes it to the graph,
 * whose current shape then gives the handle its place. A drag runs the other way: the press
 * records the starting value and time, each move derives a new value from the distance since then,
 * and the result is converted and written to memory. Neither a drag nor a wheel step changes the
 * handle's own value; that follows with the next refresh.
 */
#include "ReverbKnob.h"

#include "CReverbGraph.h"
#include "GraphTables.h"
#include "K_Guard.h"
#include "MainThread.h"
#include "PixmapUtilities.h"
#include "ReverbUtils.h"
#include "TBoundValue.h"
#include "TParamInfo.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// These numbers are handed to the graph's SetParameter, GetParameter and setEditedParameter, so
// they must agree with the graph's own numbering.
enum GraphParameter {
    kReverbTime = 1,
    kDiffusion = 2,
    kInitialDelay = 3,
    kHpf = 4,
    kLpf = 5,
    kRoomSize = 6,
    kHighRatio = 7,
    kLowRatio = 8,
    kDecay = 9,
    kLowFreq = 12
};
constexpr float kInitialDelaySpan = 500.0f;
// The natural logarithm of 20000 / 20, the ratio between the ends of a frequency track. Dividing
// it by the track's length gives the logarithmic step of one pixel.
constexpr double kLn1000 = 6.907755278982137;
constexpr float kLowestHz = 20.0f;
constexpr float kHighestHz = 20000.0f;
constexpr int kLpfOffset = 34;
using TBoundValue::kRefresh, TBoundValue::kDefault, TBoundValue::kPaste, TBoundValue::kCopy,
    TBoundValue::kAltDefault;

int toWhole(double v) {
    return ReverbUtils::toInt(v);
}

} // namespace

const QColor ReverbKnob::kCaption(255, 255, 255);
const QColor ReverbKnob::kCaptionDisabled(106, 116, 121);
int ReverbKnob::m_sSavedZoom = -1;

ReverbKnob::ReverbKnob(int graphParameter, const QPoint& trackStart, const QPoint& trackEnd,
                       const QPoint& captionOrigin, int captionWidth, const QString& imageName,
                       bool threeFrames, CReverbGraph* parent, const char* name)
    : QObject(parent), mThreeFrames(threeFrames), mTrackStart(trackStart), mTrackEnd(trackEnd),
      mGraphParameter(graphParameter), mCaptionOrigin(captionOrigin), mCaptionWidth(captionWidth) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    // Image names in the resource tree are lower case.
    mImage = NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_revb_") + imageName.toLower());
    if (!mImage.isNull()) {
        mImageWidth = mImage.width();
        // The frames are stacked from top to bottom, with the disabled one last and present only
        // in three-frame images.
        mFrameHeight = mImage.height() / (mThreeFrames ? 3 : 2);
        if (!mImage.hasAlphaChannel())
            mImage.setMask(mImage.createHeuristicMask());
    }
}

ReverbKnob::~ReverbKnob() = default;

// Null for a handle made without a graph. A shape from getCurrentShape implies a graph, so code
// that has checked the shape may use the graph unchecked.
CReverbGraph* ReverbKnob::getParent() const {
    return qobject_cast<CReverbGraph*>(parent());
}

const RevShape* ReverbKnob::getCurrentShape() const {
    CReverbGraph* graph = getParent();
    return graph ? &graph->shape() : nullptr;
}

int ReverbKnob::getZoom() const {
    CReverbGraph* graph = getParent();
    if (!graph)
        return -1;
    // The initial delay reports zoom 0 whatever the graph shows. IsEnabled and Pos2Sec use a
    // negative answer as the sign that there is no graph.
    return mGraphParameter == kInitialDelay ? 0 : graph->zoom();
}

float ReverbKnob::span() const {
    CReverbGraph* graph = getParent();
    if (mGraphParameter == kInitialDelay)
        return kInitialDelaySpan;
    return graph ? graph->span() : 1.0f;
}

// ---- Units ----------------------------------------------------------------------------------

float ReverbKnob::toGraph(int m) const {
    // Several parameters are stored with an offset: memory 0 is 34 for kLpf and 1 for the ratios
    // and kLowFreq. The initial delay is scaled linearly instead, so with memory 0 to 1000 and
    // display 0 to 500, memory 200 gives 100. toMemory has to mirror each case.
    switch (mGraphParameter) {
    case kInitialDelay:
        // An empty memory range, as before connectMemAPI has read the limits, would otherwise
        // divide by zero.
        if (mMemoryMax == mMemoryMin)
            return mDisplayMin;
        return mDisplayMin +
               (mDisplayMax - mDisplayMin) * float(m - mMemoryMin) / float(mMemoryMax - mMemoryMin);
    case kLpf:
        return float(m + kLpfOffset);
    case kHighRatio:
    case kLowRatio:
    case kLowFreq:
        return float(m + 1);
    default:
        return float(m);
    }
}

// The inverse of toGraph. It does not limit its result, so mouseMoveEvent clamps to the display
// range beforehand.
int ReverbKnob::toMemory(float v) const {
    switch (mGraphParameter) {
    case kInitialDelay:
        if (mDisplayMax == mDisplayMin)
            return mMemoryMin;
        return toWhole(mMemoryMin +
                       double(mMemoryMax - mMemoryMin) * (v - mDisplayMin) / (mDisplayMax - mDisplayMin));
    case kLpf:
        return toWhole(v - kLpfOffset);
    case kHighRatio:
    case kLowRatio:
    case kLowFreq:
        return toWhole(v - 1);
    default:
        return toWhole(v);
    }
}

// ---- Binding --------------------------------------------------------------------------------

void ReverbKnob::connectMemAPI() {
    if (!memAPIReady() || !mMemAPI)
        return;
    mMemAPI->MAPI_registerObserver(this, observerKey(), nullptr);
    // The limits must be known before the refresh below, since toGraph scales the initial delay by
    // them and step clamps to them.
    mMemoryMax = mMemAPI->MAPI_getIndParamMax(element, param, channel, nullptr);
    mMemoryMin = mMemAPI->MAPI_getIndParamMin(element, param, channel, nullptr);
    mConnected = true;
    process(nullptr, kRefresh, 0);
}

// Callers must have checked mMemAPI. The value is in memory units, and mValue and the graph stay
// as they are until process handles a kRefresh.
void ReverbKnob::write(int memoryValue) {
    mMemAPI->MAPI_setIndParam(element, param, channel, memoryValue, mMemAPI->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::ePostToConsole);
}

void ReverbKnob::process(const quint8* data, int operation, quint32) {
    if (!memAPIReady() || !mMemAPI)
        return;
    if (TBoundValue::repostOffGuiThread(*this))
        return;
    // For kPaste and kCopy the data pointer is really a QDataStream. Any other caller of those
    // operations must pass one too, or null, which makes them do nothing.
    auto* stream = const_cast<QDataStream*>(reinterpret_cast<const QDataStream*>(data));
    switch (operation) {
    case kRefresh: {
        const float v = toGraph(mMemAPI->MAPI_getIndParam(element, param, channel, false, nullptr));
        CReverbGraph* graph = getParent();
        // The comparison is made in whole graph units, so a refresh that brings the same value
        // leaves the graph alone. For kLpf a stored 0 is compared, and kept, as 34.
        if (!graph || toWhole(v) == mValue)
            return;
        mValue = toWhole(v);
        graph->SetParameter(int(mGraphParameter), v);
        break;
    }
    case kDefault:
    case kAltDefault:
        write(mMemAPI->MAPI_getIndParamDefault(element, param, channel, false, nullptr));
        break;
    case kPaste:
        if (stream) {
            TParamInfoReader record(stream);
            // The record's parameter against this handle's parameter.
            if (stream->status() == QDataStream::Ok &&
                mMemAPI->MAPI_identicalElements(element, param, record.param, nullptr))
                write(record.value);
        }
        break;
    case kCopy:
        if (stream) {
            TParamInfo record;
            // The handle's own channel: the undo store replays the record onto its address, and a paste
            // reads only element and parameter.
            record.element = element;
            record.channel = channel;
            record.param = param;
            record.value = mMemAPI->MAPI_getIndParam(element, param, channel, false, nullptr);
            TParamInfoWriter(record, stream);
        }
        break;
    default:
        break;
    }
}

// Takes graph units and sets the handle and the graph without writing to memory.
void ReverbKnob::initValue(int value) {
    mValue = value;
    if (CReverbGraph* graph = getParent())
        graph->SetParameter(int(mGraphParameter), float(value));
}

// Takes graph units. The value is dropped when the handle is disabled, unbound or silent.
void ReverbKnob::setValue(float newValue) {
    if (!IsEnabled() || !memAPIReady() || !mMemAPI || mSilent != 0)
        return;
    write(toMemory(newValue));
}

bool ReverbKnob::step(int steps) {
    if (steps == 0 || !IsEnabled() || !memAPIReady() || !mMemAPI || mSilent != 0)
        return false;
    const int now = mMemAPI->MAPI_getIndParam(element, param, channel, false, nullptr);
    // The sum is made in 64 bits so that a large step count cannot overflow before the clamp. With
    // a maximum of 100, five steps from 98 reach 100, and a further step answers false.
    const qint64 wanted = qint64(now) + steps;
    // The lower bound is kept from exceeding the upper one, which std::clamp requires.
    const int target = int(std::clamp<qint64>(wanted, std::min(mMemoryMin, mMemoryMax), mMemoryMax));
    if (target == now)
        return false;
    write(target);
    return true;
}

// ---- Placement ------------------------------------------------------------------------------

bool ReverbKnob::graphAxisTime(float* ms) const {
    switch (mGraphParameter) {
    case kReverbTime:
    case kRoomSize:
    case kHighRatio:
    case kLowRatio:
        *ms = handleTime();
        // The time is stored in ms even when it is not finite, so callers must heed the answer
        // before using it.
        return std::isfinite(*ms);
    default:
        return false;
    }
}

// Answers 0 without a shape and for parameters that are no times. GetKnobRect clamps the result to
// the span, while mousePressEvent keeps it unclamped as the start of a drag.
float ReverbKnob::handleTime() const {
    const RevShape* shape = getCurrentShape();
    if (!shape)
        return 0;
    const RevLine& line = shape->currentLine();
    switch (mGraphParameter) {
    case kReverbTime:
        return line.GetReverbTimeEditNob();
    case kRoomSize:
        return line.GetIRoomSizeEditNob();
    case kHighRatio:
        return line.GetHighRatioNob();
    case kLowRatio:
        return line.GetLowRatioNob();
    case kDecay:
        return shape->GetDecayEditNob();
    case kInitialDelay:
        return line.initialDelay();
    default:
        return 0;
    }
}

// Time handles are placed linearly over the span, frequency handles logarithmically, and the
// others by their share of the display range. Without a shape the handle rests at the start of its
// track.
void ReverbKnob::GetKnobRect(QRect& rect) const {
    const RevShape* shape = getCurrentShape();
    int x = mTrackStart.x(), y = mTrackStart.y();
    // A track may run in either direction, while std::clamp needs its bounds in ascending order.
    const int minX = std::min(mTrackStart.x(), mTrackEnd.x()),
              maxX = std::max(mTrackStart.x(), mTrackEnd.x());
    const int minY = std::min(mTrackStart.y(), mTrackEnd.y()),
              maxY = std::max(mTrackStart.y(), mTrackEnd.y());
    const int dx = mTrackEnd.x() - mTrackStart.x(), dy = mTrackEnd.y() - mTrackStart.y();
    if (shape) {
        switch (mGraphParameter) {
        case kReverbTime:
        case kRoomSize:
        case kHighRatio:
        case kLowRatio:
        case kDecay:
        case kInitialDelay: {
            float t = handleTime();
            const float s = span();
            // A time that is not finite counts as 0. On a track from x 100 to 300 with a span of
            // 500, time 125 lands at 150, and time 700 is held at the end, 300.
            t = std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, s);
            x = std::clamp(int(std::lround(mTrackStart.x() + double(dx) * t / s)), minX, maxX);
            break;
        }
        case kHpf:
        case kLpf:
        case kLowFreq: {
            // For these parameters mValue is an index that ReverbUtils::freq turns into Hz, not a
            // frequency itself.
            const int index = std::clamp(mValue, int(mDisplayMin), int(mDisplayMax));
            const float f = std::clamp(ReverbUtils::freq(index), kLowestHz, kHighestHz);
            const double depth = std::log(f / kLowestHz);
            // 200 Hz is a third of the way from 20 Hz to 20 kHz on a logarithmic scale, so it lies
            // about 100 pixels along a dx of 300. A zero dx or dy keeps that coordinate at the
            // track's start and avoids a division by zero.
            x = dx != 0 ? std::clamp(mTrackStart.x() + toWhole(depth / (kLn1000 / dx)), minX, maxX) : x;
            y = dy != 0 ? std::clamp(mTrackStart.y() + toWhole(depth / (kLn1000 / dy)), minY, maxY) : y;
            break;
        }
        default: {
            const CReverbGraph* graph = getParent();
            const float range = mDisplayMax - mDisplayMin;
            const float fraction =
                range != 0 ? (graph->GetParameter(int(mGraphParameter)) - mDisplayMin) / range : 0;
            x = std::clamp(mTrackStart.x() + toWhole(dx * fraction), minX, maxX);
            y = std::clamp(mTrackStart.y() + toWhole(dy * fraction), minY, maxY);
            break;
        }
        }
    }
    // QRect includes its second corner, so the rectangle is one pixel wider and taller than a
    // frame.
    rect = QRect(QPoint(x, y), QPoint(x + mImageWidth, y + mFrameHeight));
}

bool ReverbKnob::IsEnabled() const {
    const RevShape* shape = getCurrentShape();
    if (!shape || getZoom() < 0)
        return true;
    const CReverbGraph* graph = getParent();
    const float s = graph->span();
    const RevLine& line = shape->currentLine();
    switch (mGraphParameter) {
    case kRoomSize:
        return line.GetRoomSizeParam_Float(s) != 0;
    case kHighRatio:
    case kLowRatio: {
        const double t = line.reverbTimeMs();
        if (t <= 0)
            return true;
        const double top = mGraphParameter == kHighRatio ? 10.0 : 14.0;
        // Compares the span left after the initial delay with the reverb time, in tenths. With
        // span 1000 and delay 100, a reverb time of 1800 gives 5 and enables the handle; 10000
        // gives 0.9 and disables it.
        return std::min(top, (s - line.initialDelay()) / t * 10.0) > 1.0;
    }
    default:
        return true;
    }
}

// The result is in ms, the unit of span(), and is not limited to the track. On a track from x 100
// to 300 with a span of 500, x 163 gives 50 / 200 * 500 = 125.
float ReverbKnob::Pos2Sec(const QPoint& point) const {
    if (!getParent() || getZoom() < 0)
        return 0;
    const int dx = mTrackEnd.x() - mTrackStart.x();
    return dx != 0 ? float(point.x() - 13 - mTrackStart.x()) / float(dx) * span() : 0.0f;
}

float ReverbKnob::Pos2Freq(const QPoint& point) const {
    // Movement right and movement up count equally along the diagonal track, since screen y grows
    // downwards. When a equals b the exponent is kLn1000, which gives 20 kHz; a third of b gives
    // 200 Hz.
    const int a = (point.x() - mTrackStart.x() + 17 + mTrackStart.y() - point.y()) / 2;
    const int b = (mTrackEnd.x() - mTrackStart.x() + mTrackStart.y() - mTrackEnd.y()) / 2;
    return b != 0 ? float(kLowestHz * std::exp(a * kLn1000 / b)) : kLowestHz;
}

// ---- Dragging -------------------------------------------------------------------------------

void ReverbKnob::mousePressEvent(QMouseEvent* event) {
    CReverbGraph* graph = getParent();
    mPressed = true;
    mPressPosition = event->localPos().toPoint();
    mValueAtPress = mValue;
    mTimeAtPress = handleTime();
    mDragState = 1;
    if (!graph)
        return;
    graph->setEditedParameter(int(mGraphParameter));
    graph->update();
    if (mGraphParameter == kInitialDelay) {
        // The initial delay is drawn on its own fixed span, so the graph goes to zoom 0 during the
        // drag. The earlier zoom is saved even if it was 0, and mouseReleaseEvent then finds
        // nothing to restore.
        m_sSavedZoom = graph->zoom();
        if (m_sSavedZoom != 0)
            graph->applyZoom(0);
    }
}

float ReverbKnob::draggedValue(const QPoint& movement) const {
    const RevShape* shape = getCurrentShape();
    const int dx = mTrackEnd.x() - mTrackStart.x();
    if (!shape || dx == 0)
        return float(mValueAtPress);
    // A handle beyond the visible span is drawn at its end, yet stands for its own time: the drag
    // starts from that time, not from where the handle is drawn.
    const double t = double(mTimeAtPress) + double(movement.x()) / dx * span();
    // Frequencies along the diagonal track, as many octaves per pixel as the track is drawn with.
    const int b = ((mTrackEnd.x() - mTrackStart.x()) + (mTrackStart.y() - mTrackEnd.y())) / 2;
    // With b at 150, a drag of 30 right and 30 up makes a 30, and e to the power 6.908 * 30 / 150
    // is about 3.98, so 200 Hz becomes about 796 Hz.
    const double a = (movement.x() - movement.y()) / 2.0;
    const float pressFrequency =
        ReverbUtils::freq(std::clamp(mValueAtPress, int(mDisplayMin), int(mDisplayMax)));
    const double f = b != 0 ? pressFrequency * std::exp(a * kLn1000 / b) : pressFrequency;
    const RevLine& line = shape->currentLine();
    switch (mGraphParameter) {
    case kReverbTime:
        return float(line.GetReverbTimeParam(t));
    case kInitialDelay:
        return float(line.GetInitialDelayParam(t));
    case kHpf:
        return float(ReverbUtils::ConvDisptoYLIB_HPF(f));
    case kLpf:
        return float(ReverbUtils::ConvDisptoYLIB_LPF(f));
    case kLowFreq:
        return float(ReverbUtils::ConvDisptoYLIB_LowFreq(f));
    case kRoomSize:
        return float(line.GetRoomSizeParam(t));
    case kHighRatio:
        return float(line.GetHighRatioParam(t));
    case kLowRatio:
        return float(line.GetLowRatioParam(t));
    case kDecay:
        return float(line.GetDecayParam(t));
    default:
        // Other parameters move linearly: on a display range of 0 to 10 and a track 200 wide, 60
        // pixels add 3 to the value at the press.
        return float(mValueAtPress + std::lround((mDisplayMax - mDisplayMin) * movement.x() / dx));
    }
}

void ReverbKnob::mouseMoveEvent(QMouseEvent* event) {
    if (!mPressed || !getCurrentShape())
        return;
    // Measured from the press rather than from the last event, so rounding does not add up during
    // a drag.
    const QPoint movement = event->localPos().toPoint() - mPressPosition;
    float value = draggedValue(movement);
    // The model keeps some values from the picture (a knee at its longest, a truncated ratio): the
    // value never moves against the drag, nor without one.
    const bool diagonal = mGraphParameter == kHpf || mGraphParameter == kLpf || mGraphParameter == kLowFreq;
    const int forward = diagonal ? movement.x() - movement.y() : movement.x();
    if (forward > 0)
        value = std::max(value, float(mValueAtPress));
    else if (forward < 0)
        value = std::min(value, float(mValueAtPress));
    else
        value = float(mValueAtPress);
    value = std::clamp(value, mDisplayMin, mDisplayMax);
    // Movements that stay within one whole value write nothing to memory.
    if (toWhole(value) != mValue)
        setValue(value);
}

void ReverbKnob::mouseReleaseEvent(QMouseEvent*) {
    mPressed = false;
    mDragState = 0;
    CReverbGraph* graph = getParent();
    if (graph) {
        graph->setEditedParameter(-1);
        graph->update();
        // The saved zoom is shared by all handles and is set only by a press on the initial delay.
        // It is reset below, so that releasing another handle later does not change the zoom.
        if (m_sSavedZoom >= 0 && m_sSavedZoom != graph->zoom())
            graph->applyZoom(std::clamp(m_sSavedZoom, 0, CReverbGraph::kZoomCount - 1));
    }
    m_sSavedZoom = -1;
}

// ---- Drawing --------------------------------------------------------------------------------

QString ReverbKnob::captionText() const {
    if (!mMemAPI)
        return QStringLiteral("None");
    QString text;
    const CReverbGraph* graph = getParent();
    // The graph's parameter and mValue are both in graph units, and the number goes to the memory
    // interface in that form to be turned into text.
    const int value = graph ? toWhole(graph->GetParameter(int(mGraphParameter))) : mValue;
    mMemAPI->MAPI_getDisplayStringForValue(short(first + channel), 0, &text, nullptr, value, 0, element,
                                           param);
    return text.trimmed();
}

// Draws at the painter's origin, so the caller must have moved the painter to the handle's place.
// The pen and font stay changed afterwards.
void ReverbKnob::DrawPrimitive(QPainter& painter) {
    const bool enabled = IsEnabled();
    QColor caption = mPressed ? CReverbGraph::kMarker : kCaption;
    if (!mImage.isNull()) {
        const int frames = mThreeFrames ? 3 : 2;
        const int h = mImage.height() / frames;
        // Two-frame images have no disabled picture, so there only the caption's colour shows that
        // state.
        int frame = mDragState == 1 ? 1 : 0;
        if (!enabled && mThreeFrames) {
            frame = 2;
            caption = kCaptionDisabled;
        } else if (!enabled) {
            caption = kCaptionDisabled;
        }
        // The last pixel row of each frame is left out, and the lower bound of 0 covers an image
        // without height.
        painter.drawPixmap(QPoint(0, 0), mImage, QRect(0, frame * h, mImage.width(), std::max(0, h - 1)));
    }
    painter.setPen(caption);
    QFont font = painter.font();
    font.setPixelSize(8);
    painter.setFont(font);
    painter.drawText(QRect(mCaptionOrigin, QSize(mCaptionWidth, 9)), Qt::AlignHCenter | Qt::AlignVCenter,
                     captionText());
}
