#include "ImageSettings.h"

#include "CaptionList.h"

#include <QRegularExpression>

#include <algorithm>

namespace ImageGen {

namespace {

bool fail(QString* why, const QString& text) {
    *why = text;
    return false;
}

bool number(const QString& text, int low, int high, int* out) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high)
        return false;
    *out = v;
    return true;
}

bool parseState(const QString& name, FrameState* state) {
    static const QMap<QString, FrameState> names{
        {"on", FrameState::On},           {"lit", FrameState::On},
        {"off", FrameState::Off},         {"unlit", FrameState::Off},
        {"dark", FrameState::Off},        {"dim", FrameState::Off},
        {"pressed", FrameState::Pressed}, {"disabled", FrameState::Disabled},
        {"blank", FrameState::Blank}};
    if (!names.contains(name))
        return false;
    *state = names.value(name);
    return true;
}

// The states each kind can draw.
bool kindDraws(const QString& kind, FrameState state) {
    switch (state) {
    case FrameState::On:
    case FrameState::Off:
        return kind == "switch" || kind == "lamp" || kind == "caption" || kind == "meter" || kind == "thumb";
    case FrameState::Pressed:
        return kind == "switch" || kind == "thumb";
    case FrameState::Disabled:
        return kind == "switch" || kind == "thumb" || kind == "lamp";
    case FrameState::Blank:
        return kind == "switch" || kind == "lamp" || kind == "caption";
    case FrameState::Default:
        return true;
    }
    return false;
}

bool parseCells(const QString& value, CellLayout* cells, QString* why) {
    static const QRegularExpression re(QStringLiteral("^(across|down):(\\d+(,\\d+)*)$"));
    const auto m = re.match(value);
    if (!m.hasMatch())
        return fail(why, QStringLiteral("cells must be across:P[,P...] or down:P[,P...]"));
    cells->direction = m.captured(1) == "down" ? Direction::Down : Direction::Across;
    cells->pitches.clear();
    for (const QString& p : m.captured(2).split(',')) {
        int pitch = 0;
        if (!number(p, 2, 4096, &pitch))
            return fail(why, QStringLiteral("a cell pitch must be 2 to 4096"));
        cells->pitches.append(pitch);
    }
    return true;
}

bool parseGroups(const QString& value, QVector<CellGroup>* groups, QString* why) {
    QStringList items;
    if (!expandList(value, &items, why))
        return false;
    for (const QString& item : items) {
        const int colon = item.lastIndexOf(':');
        CellGroup group;
        if (colon < 0 || !number(item.mid(colon + 1), 1, 4096, &group.cells))
            return fail(why, QStringLiteral("a group is CAPTION:CELLS: %1").arg(item));
        group.caption = item.left(colon);
        groups->append(group);
    }
    return true;
}

bool parseTexts(const QString& value, QVector<PlacedText>* texts, QString* why) {
    static const QRegularExpression re(QStringLiteral("^(.*)@(\\d+),(\\d+),(\\d+),(\\d+)$"));
    QStringList items;
    if (!expandList(value, &items, why))
        return false;
    for (const QString& item : items) {
        const auto m = re.match(item);
        if (!m.hasMatch() || m.captured(1).isEmpty() || m.captured(4).toInt() < 1 ||
            m.captured(5).toInt() < 1)
            return fail(why, QStringLiteral("a placed text is TEXT@x,y,w,h: %1").arg(item));
        texts->append({m.captured(1), QRect(m.captured(2).toInt(), m.captured(3).toInt(),
                                            m.captured(4).toInt(), m.captured(5).toInt())});
    }
    return true;
}

} // namespace

bool applySetting(ImageEntry* e, const QString& key, const QString& value, QString* why) {
    if (key == "caption") {
        e->caption = value;
        e->caption.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    } else if (key == "look") {
        if (!number(value, 0, 64, &e->look))
            return fail(why, QStringLiteral("look must be 0 to 64"));
    } else if (key == "source") {
        e->source = value;
    } else if (key == "chosen") {
        e->source = value;
        e->chosen = true;
    } else if (key == "captions") {
        return expandList(value, &e->frameCaptions, why);
    } else if (key == "categorycaptions") {
        return expandList(value, &e->categoryCaptions, why);
    } else if (key == "states") {
        for (const QString& name : value.split('|')) {
            FrameState state = FrameState::Default;
            if (!parseState(name, &state))
                return fail(why,
                            QStringLiteral("unknown state %1 (on, off, pressed, disabled, blank)").arg(name));
            e->states.append(state);
        }
    } else if (key == "colour") {
        for (const QString& c : value.split(',')) {
            if (!QColor::isValidColor(c))
                return fail(why, QStringLiteral("not a colour: %1").arg(c));
            e->colours.append(QColor(c));
        }
    } else if (key == "disabled") {
        if (value == "last")
            e->disabledFrame = e->frames - 1;
        else if (!number(value, 0, e->frames - 1, &e->disabledFrame))
            return fail(why, QStringLiteral("disabled must be a frame or last"));
    } else if (key == "arc") {
        if (value != "centre")
            return fail(why, QStringLiteral("arc must be centre"));
        e->arcFromCentre = true;
    } else if (key == "meter") {
        if (!QStringList{"level", "reduction", "over", "vu", "bands"}.contains(value))
            return fail(why, QStringLiteral("meter must be level, reduction, over, vu or bands"));
        e->meter = value;
    } else if (key == "bands") {
        if (!number(value, 1, 64, &e->bands))
            return fail(why, QStringLiteral("bands must be 1 to 64"));
    } else if (key == "cells") {
        return parseCells(value, &e->cells, why);
    } else if (key == "labels") {
        return expandList(value, &e->cells.labels, why);
    } else if (key == "groups") {
        return parseGroups(value, &e->cells.groups, why);
    } else if (key == "band") {
        if (!number(value, 1, 4096, &e->cells.band))
            return fail(why, QStringLiteral("band must be 1 to 4096"));
    } else if (key == "read") {
        if (value != "up")
            return fail(why, QStringLiteral("read must be up"));
        e->cells.upward = true;
    } else if (key == "light") {
        static const QMap<QString, CellLight> lights{{"none", CellLight::None},
                                                     {"all", CellLight::All},
                                                     {"frame", CellLight::Frame},
                                                     {"next", CellLight::Next},
                                                     {"category", CellLight::Category}};
        if (!lights.contains(value))
            return fail(why, QStringLiteral("light must be none, all, frame, next or category"));
        e->cells.light = lights.value(value);
    } else if (key == "texts") {
        return parseTexts(value, &e->texts, why);
    } else if (key == "captionbox") {
        QVector<PlacedText> box;
        if (!parseTexts(QStringLiteral("box@") + value, &box, why) || box.size() != 1)
            return fail(why, QStringLiteral("a caption box is x,y,w,h: %1").arg(value));
        e->captionBox = box.first().box;
    } else if (key == "font") {
        if (value.trimmed().isEmpty())
            return fail(why, QStringLiteral("font needs a family"));
        e->font = value;
    } else if (key == "textsize") {
        bool ok = false;
        const int size = value.toInt(&ok);
        if (!ok || size < kMinPixelSize || size > 64)
            return fail(why, QStringLiteral("textsize is a pixel size from %1 to 64").arg(kMinPixelSize));
        e->textSize = size;
    } else if (key == "shade") {
        if (value != "flat")
            return fail(why, QStringLiteral("shade must be flat"));
        e->flatShade = true;
    } else {
        return fail(why, QStringLiteral("unknown setting %1").arg(key));
    }
    return true;
}

bool checkEntry(const ImageEntry& e, QString* why) {
    // Animations are the only images written as GIF, one frame per animation step.
    if ((e.kind == "anim") != e.name.endsWith(QLatin1String(".gif")))
        return fail(why, QStringLiteral("an anim image is a .gif and a .gif is an anim image"));
    if (e.kind == "anim" && (e.categories != 1 || e.direction != Direction::Down))
        return fail(why, QStringLiteral("an anim image has one category and its frames down"));
    if (e.source.trimmed().isEmpty())
        return fail(why, QStringLiteral("every image names its source= or why its size was chosen="));
    if (!e.frameCaptions.isEmpty() && e.frameCaptions.size() != e.frames)
        return fail(why, QStringLiteral("captions lists %1 captions for %2 frames")
                             .arg(e.frameCaptions.size())
                             .arg(e.frames));
    if (!e.categoryCaptions.isEmpty() && e.categoryCaptions.size() != e.categories)
        return fail(why, QStringLiteral("categorycaptions lists %1 captions for %2 categories")
                             .arg(e.categoryCaptions.size())
                             .arg(e.categories));
    if (!e.frameCaptions.isEmpty() + !e.categoryCaptions.isEmpty() + !e.caption.isEmpty() > 1)
        return fail(why, QStringLiteral("give one of caption, captions and categorycaptions"));
    if (!e.states.isEmpty() && e.states.size() != e.frames)
        return fail(
            why, QStringLiteral("states lists %1 states for %2 frames").arg(e.states.size()).arg(e.frames));
    for (FrameState s : e.states)
        if (!kindDraws(e.kind, s))
            return fail(why, QStringLiteral("a %1 has no such state").arg(e.kind));
    if (e.disabledFrame >= 0 && e.kind != "knob")
        return fail(why, QStringLiteral("disabled= is for knobs; other kinds list states="));
    if (e.arcFromCentre && e.kind != "knob")
        return fail(why, QStringLiteral("arc= is for knobs"));
    if ((e.meter != "level" || e.bands > 0) && e.kind != "meter")
        return fail(why, QStringLiteral("meter= and bands= are for meters"));
    if ((e.meter == "bands") != (e.bands > 0))
        return fail(why, QStringLiteral("a bands meter, and only it, gives bands=N"));
    for (const PlacedText& t : e.texts)
        if (!QRect(QPoint(0, 0), e.frame).contains(t.box))
            return fail(why, QStringLiteral("placed text %1 lies outside the frame").arg(t.text));
    if (!e.captionBox.isNull()) {
        if (!QRect(QPoint(0, 0), e.frame).contains(e.captionBox))
            return fail(why, QStringLiteral("the caption box lies outside the frame"));
        if (e.kind != "caption" && e.kind != "background")
            return fail(why, QStringLiteral("captionbox= is for caption and background images"));
    }
    const CellLayout& c = e.cells;
    const bool anyCells = !c.pitches.isEmpty() || !c.labels.isEmpty() || !c.groups.isEmpty() || c.band > 0 ||
                          c.upward || c.light != CellLight::None;
    if (!anyCells)
        return true;
    if (e.kind != "caption" && e.kind != "background")
        return fail(why, QStringLiteral("cell captions are drawn on caption and background images"));
    if (c.pitches.isEmpty() || c.labels.isEmpty())
        return fail(why, QStringLiteral("cell captions need cells= and labels="));
    const int length = c.direction == Direction::Across ? e.frame.width() : e.frame.height();
    const int across = c.direction == Direction::Across ? e.frame.height() : e.frame.width();
    const int needed = c.cellStart(c.labels.size());
    // The last cell may end at the frame's edge without the line after it: a grid of 13-pixel
    // cells has no line after its last cell.
    const int smallestPitch = *std::min_element(c.pitches.begin(), c.pitches.end());
    const int lastRoom = length - c.cellStart(c.labels.size() - 1);
    if (needed > length && lastRoom < smallestPitch - 2)
        return fail(why, QStringLiteral("%1 cells need %2 pixels; the frame has %3")
                             .arg(c.labels.size())
                             .arg(needed)
                             .arg(length));
    if (c.groups.isEmpty() != (c.band == 0))
        return fail(why, QStringLiteral("groups= and band= go together"));
    if (c.band >= across)
        return fail(why, QStringLiteral("the group band leaves no room for the cells"));
    int grouped = 0;
    for (const CellGroup& g : c.groups)
        grouped += g.cells;
    if (grouped > c.labels.size())
        return fail(
            why, QStringLiteral("the groups span %1 cells; there are %2").arg(grouped).arg(c.labels.size()));
    if (c.light == CellLight::Frame && e.frames > c.labels.size() + 1)
        return fail(why, QStringLiteral("light=frame lights label n - 1 in frame n: %1 frames for %2 labels")
                             .arg(e.frames)
                             .arg(c.labels.size()));
    if (c.light == CellLight::Next && e.frames > c.labels.size())
        return fail(why, QStringLiteral("light=next lights label n in frame n: %1 frames for %2 labels")
                             .arg(e.frames)
                             .arg(c.labels.size()));
    if (c.light == CellLight::Category) {
        const int labelled = int(c.labels.size()) - int(c.labels.count(QString()));
        if (e.categories > labelled)
            return fail(why, QStringLiteral("light=category lights one label per category: %1 categories for "
                                            "%2 labels")
                                 .arg(e.categories)
                                 .arg(labelled));
    }
    return true;
}

} // namespace ImageGen
