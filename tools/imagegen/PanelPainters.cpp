/*
 * Paints caption images, panel backgrounds, turning reels and placed texts, one cell per call. The
 * first three cover the cell with a ground before drawing on it, while placed texts go straight
 * over what is already there. Where an entry lists cells, caption images and backgrounds hand them
 * to the shared cell drawing in place of the single caption.
 */
#include "PanelPainters.h"

#include "CellCaptions.h"
#include "ScalePainters.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace ImageGen {

namespace {

// Where a frame's own caption goes: its caption box, or the whole frame.
QRectF captionArea(const PaintCell& c) {
    if (c.e.captionBox.isNull())
        return c.r;
    // The caption box is given relative to the frame, so it moves with the cell's corner.
    return QRectF(c.e.captionBox).translated(c.r.topLeft());
}

} // namespace

void drawCaptionImage(QPainter& p, const PaintCell& c) {
    FrameState state = c.state();
    // Returning before the fill leaves a blank frame's pixels as they were.
    if (state == FrameState::Blank)
        return;
    if (state == FrameState::Default) {
        const bool ownCaptions = !c.e.frameCaptions.isEmpty() || !c.e.categoryCaptions.isEmpty();
        // Without a listed state, frames with captions of their own all count as on; otherwise
        // only frame 0 does and later frames use the dim colour.
        state = ownCaptions || c.frame == 0 ? FrameState::On : FrameState::Off;
    }
    p.fillRect(c.r, c.color("panel"));
    if (!c.e.cells.isEmpty()) {
        drawCells(p, c);
        return;
    }
    const QColor text = state == FrameState::On ? c.lit("text") : c.color("dim");
    const QRectF area = captionArea(c);
    c.text(p, area, c.caption(), std::min(area.height() * 0.75, 16.0), text);
}

void drawBackground(QPainter& p, const PaintCell& c) {
    // A factor of 100 leaves the colour unchanged; frame 1 gets 118 and frame 2 gets 136, each
    // darker, unless flat shading keeps all frames alike.
    const QColor base = c.lit("panel").darker(c.e.flatShade ? 100 : 100 + 18 * c.frame);
    QLinearGradient g(c.r.topLeft(), c.r.bottomLeft());
    g.setColorAt(0, base.lighter(112));
    g.setColorAt(1, base.darker(108));
    p.fillRect(c.r, g);
    p.setPen(QPen(c.color("edge"), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the 1-pixel pen on the outermost pixels, so the border is not
    // cut at the cell's edge.
    p.drawRect(c.r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(c.color("bevel"), 1));
    p.drawLine(QPointF(c.r.left() + 1, c.r.top() + 1.5), QPointF(c.r.right() - 1, c.r.top() + 1.5));
    drawScale(p, c);
    if (!c.e.cells.isEmpty() && !c.e.cellBoxes.isEmpty()) {
        // The cells laid out in each box as if it were the frame.
        for (const QRect& box : c.e.cellBoxes) {
            p.save();
            p.translate(box.topLeft());
            p.setClipRect(QRect(QPoint(0, 0), box.size()));
            // The copy differs only in its rectangle, which starts at 0,0 to match the translated
            // painter; misfits still go to the same list.
            const PaintCell inBox{
                c.m, c.e, c.frame, c.category, c.index, QRectF(QPointF(0, 0), QSizeF(box.size())), c.misfits};
            drawCells(p, inBox);
            p.restore();
        }
    } else if (!c.e.cells.isEmpty())
        drawCells(p, c);
    else
        c.text(p, captionArea(c), c.caption(), std::min(captionArea(c).height() * 0.5, 24.0),
               c.color("text"));
}

void drawAnim(QPainter& p, const PaintCell& c) {
    p.fillRect(c.r, c.color("panel"));
    const double radius = c.r.height() * 0.44;
    const QPointF centres[] = {QPointF(c.r.width() * 0.3, c.r.center().y()),
                               QPointF(c.r.width() * 0.7, c.r.center().y())};
    p.setPen(QPen(c.color("tape"), 2));
    p.drawLine(centres[0] + QPointF(0, radius), centres[1] + QPointF(0, radius));
    // Three spokes look the same after 120 degrees, so the frames share that turn and stop one
    // step short of it: 4 frames give 0, 30, 60 and 90, and the loop closes smoothly.
    const double turn = 120.0 * c.frame / std::max(1, c.e.frames);
    for (const QPointF& centre : centres) {
        p.setPen(QPen(c.color("edge"), 1));
        p.setBrush(c.color("reel"));
        p.drawEllipse(centre, radius, radius);
        p.setBrush(c.color("hub"));
        p.drawEllipse(centre, radius * 0.3, radius * 0.3);
        // Saving and restoring around each reel keeps its shift and rotation from carrying over to
        // the next.
        p.save();
        p.translate(centre);
        p.rotate(turn);
        p.setPen(QPen(c.color("spoke"), 2));
        for (int s = 0; s < 3; ++s) {
            p.drawLine(QPointF(0, radius * 0.3), QPointF(0, radius * 0.9));
            p.rotate(120);
        }
        p.restore();
    }
}

void drawPlacedTexts(QPainter& p, const PaintCell& c) {
    // The style's text colour wins, then its textoff colour, then the fixed light grey.
    const QColor colour = c.colorOr("text", c.colorOr("textoff", QColor("#d6dae0")));
    // The starting size is 80% of the box height, at most 24: a box 20 high starts at 16, one 40
    // high at 24.
    for (const PlacedText& t : c.e.texts)
        c.text(p, t.box, t.text, std::min(t.box.height() * 0.8, 24.0), colour);
}

} // namespace ImageGen
