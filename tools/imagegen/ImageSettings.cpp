/*
 * Fills an image entry from its key=value settings and then judges the entry as a whole.
 * applySetting looks at one value at a time, with a small parser per value form, and writes
 * straight into the entry, so a refused setting can leave it partly filled and the caller must
 * drop it. checkEntry runs after the last setting and compares settings with each other and with
 * the frame, passing tracks, graphs and marks to checkScale. Both stop at the first problem and
 * give its reason in *why, which must not be null.
 */
#include "ImageSettings.h"

#include "CaptionList.h"
#include "TextFit.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace ImageGen {

namespace {

// Its answer is always false, so that a parser can store the reason and leave in one statement.
bool fail(QString* why, const QString& text) {
    *why = text;
    return false;
}

// Both bounds are allowed. Text that is not wholly a number, or too large for an int, fails and
// leaves *out as it was.
bool number(const QString& text, int low, int high, int* out) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high)
        return false;
    *out = v;
    return true;
}

// Several words share one state: "dim" and "dark" both mean Off, and only "half" gives Half. Names
// must be in lower case, and *state is untouched when the name is unknown.
bool parseState(const QString& name, FrameState* state) {
    static const QMap<QString, FrameState> names{
        {"on", FrameState::On},      {"lit", FrameState::On},          {"off", FrameState::Off},
        {"unlit", FrameState::Off},  {"dark", FrameState::Off},        {"dim", FrameState::Off},
        {"half", FrameState::Half},  {"pressed", FrameState::Pressed}, {"disabled", FrameState::Disabled},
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
    case FrameState::Half:
        return kind == "lamp";
    case FrameState::Pressed:
        return kind == "switch" || kind == "thumb";
    case FrameState::Disabled:
        return kind == "switch" || kind == "thumb" || kind == "lamp";
    case FrameState::Blank:
        return kind == "switch" || kind == "lamp" || kind == "caption";
    // No word in parseState gives Default, so it does not arise from states=.
    case FrameState::Default:
        return true;
    }
    // Reached only by a value outside the enum, since the cases above cover each state.
    return false;
}

// The pattern settles the form and number() the range, so "across:10,12" gives two pitches that
// alternate along the row.
bool parseCells(const QString& value, CellLayout* cells, QString* why) {
    static const QRegularExpression re(QStringLiteral("^(across|down):(\\d+(,\\d+)*)$"));
    const auto m = re.match(value);
    if (!m.hasMatch())
        return fail(why, QStringLiteral("cells must be across:P[,P...] or down:P[,P...]"));
    cells->direction = m.captured(1) == "down" ? Direction::Down : Direction::Across;
    // A second cells= on the same line replaces the pitches of the first instead of extending
    // them.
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
        // The last colon divides, so a caption may contain colons itself: "A:B:3" is the caption
        // "A:B" over 3 cells.
        const int colon = item.lastIndexOf(':');
        CellGroup group;
        if (colon < 0 || !number(item.mid(colon + 1), 1, 4096, &group.cells))
            return fail(why, QStringLiteral("a group is CAPTION:CELLS: %1").arg(item));
        group.caption = item.left(colon);
        groups->append(group);
    }
    return true;
}

// The pattern takes as much text as it can, so the last '@' starts the place: "a@b@1,2,30,10" is
// the text "a@b" at (1, 2), 30 wide and 10 high. The text must not be empty and the box at least
// 1x1. Whether it lies in the frame is left to checkEntry.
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

// The counterpart of number() for fractions, with both bounds allowed and *out unchanged on
// failure.
bool decimal(const QString& text, double low, double high, double* out) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || v < low || v > high)
        return false;
    *out = v;
    return true;
}

// faders=N@x,y,pitch,WxH
bool parseFaders(const QString& value, ScaleLayout* s, QString* why) {
    static const QRegularExpression re(QStringLiteral("^(\\d+)@(\\d+),(\\d+),(\\d+),(\\d+)x(\\d+)$"));
    const auto m = re.match(value);
    int count = 0, pitch = 0, w = 0, h = 0;
    // The height starts at 2 because a cap of at least 1 pixel must be shorter than the fader. All
    // parts are read into locals first, so a bad value leaves the layout alone.
    if (!m.hasMatch() || !number(m.captured(1), 1, 256, &count) || !number(m.captured(4), 1, 4096, &pitch) ||
        !number(m.captured(5), 1, 4096, &w) || !number(m.captured(6), 2, 4096, &h))
        return fail(why, QStringLiteral("faders must be N@x,y,pitch,WxH"));
    // "8@10,20,30,16x120" stands for 8 faders of 16x120 at y 20, the first at x 10 and the last at
    // 10 + 7 * 30 = 220.
    s->faders = count;
    s->faderAt = QPoint(m.captured(2).toInt(), m.captured(3).toInt());
    s->faderPitch = pitch;
    s->faderSize = QSize(w, h);
    return true;
}

// columns=N@x,pitch
bool parseColumns(const QString& value, ScaleLayout* s, QString* why) {
    // Without an '@' the position is -1, and mid(0) then takes the whole value; the test for at <
    // 1 below refuses this case as well as a missing count.
    const int at = value.indexOf('@');
    const QStringList place = value.mid(at + 1).split(',');
    // The number of parts is tested before they are read. The first line may lie left of the frame
    // or between pixels, hence the negative and fractional range.
    if (at < 1 || place.size() != 2 || !number(value.left(at), 1, 4096, &s->columns) ||
        !decimal(place.at(0), -4096, 4096, &s->columnX) || !decimal(place.at(1), 0.5, 4096, &s->columnPitch))
        return fail(why, QStringLiteral("columns must be N@x,pitch"));
    return true;
}

// Two numbers separated by a comma.
bool parsePair(const QString& value, double low, double high, double* a, double* b) {
    // The count is tested before the parts are read. If only the second number is bad, *a has
    // already been set.
    const QStringList parts = value.split(',');
    return parts.size() == 2 && decimal(parts.at(0), low, high, a) && decimal(parts.at(1), low, high, b);
}

bool parseMarks(const QString& value, QStringList* marks, QString* why) {
    if (!expandList(value, marks, why))
        return false;
    // Tests the same text that ScaleLayout::markValue converts later. That function has no way to
    // report an error, so a bad number must be stopped here.
    for (const QString& mark : *marks) {
        bool ok = false;
        (mark.startsWith('~') ? mark.mid(1) : mark).toDouble(&ok);
        if (!ok)
            return fail(
                why, QStringLiteral("a mark is a number, with '~' before it for a tick only: %1").arg(mark));
    }
    return true;
}

} // namespace

// Handles one setting; the position and size words of the line must already be in the entry,
// because disabled= depends on the frame count. Settings that keep lists, such as states= and
// colour=, append to what is there.
bool applySetting(ImageEntry* e, const QString& key, const QString& value, QString* why) {
    if (key == "caption") {
        e->caption = value;
        // A manifest entry is a single line, so a line break in a caption is written as a
        // backslash and an n and turned into a real one here.
        e->caption.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    } else if (key == "look") {
        if (!number(value, 0, 64, &e->look))
            return fail(why, QStringLiteral("look must be 0 to 64"));
    } else if (key == "source") {
        e->source = value;
    } else if (key == "chosen") {
        // Shares the text field with source=, so either one satisfies the rule in checkEntry that
        // a size must be explained. The flag records which kind of explanation it is.
        e->source = value;
        e->chosen = true;
    } else if (key == "captions") {
        return expandList(value, &e->frameCaptions, why);
    } else if (key == "categorycaptions") {
        return expandList(value, &e->categoryCaptions, why);
    } else if (key == "states") {
        // Empty parts are kept by the split, so "on||off" fails as an unknown state instead of
        // shifting the later states by a frame.
        for (const QString& name : value.split('|')) {
            FrameState state = FrameState::Default;
            if (!parseState(name, &state))
                return fail(
                    why,
                    QStringLiteral("unknown state %1 (on, half, off, pressed, disabled, blank)").arg(name));
            e->states.append(state);
        }
    } else if (key == "colour") {
        for (const QString& c : value.split(',')) {
            if (!QColor::isValidColor(c))
                return fail(why, QStringLiteral("not a colour: %1").arg(c));
            e->colours.append(QColor(c));
        }
    } else if (key == "disabled") {
        // Frames count from 0, so with 5 frames "last" is frame 4 and a number may be 0 to 4.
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
        // Zero cannot be given, so checkEntry can take bands > 0 to mean that the setting was
        // present.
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
        // Borrows the parser of placed texts by adding a dummy text: "10,5,40,12" is read as
        // "box@10,5,40,12". The size test refuses a value that holds more than one box. The
        // parser's own reason speaks of placed texts, so it is replaced by one that fits.
        if (!parseTexts(QStringLiteral("box@") + value, &box, why) || box.size() != 1)
            return fail(why, QStringLiteral("a caption box is x,y,w,h: %1").arg(value));
        e->captionBox = box.first().box;
    } else if (key == "cellsize") {
        if (value != "same")
            return fail(why, QStringLiteral("cellsize must be same"));
        e->cells.sameSize = true;
    } else if (key == "cellbox") {
        QVector<PlacedText> boxes;
        // Each box needs its own dummy text, so "0,0,20,10|20,0,20,10" becomes
        // "box@0,0,20,10|box@20,0,20,10".
        if (!parseTexts(QStringLiteral("box@") + QString(value).replace('|', QStringLiteral("|box@")), &boxes,
                        why))
            return fail(why, QStringLiteral("cell boxes are x,y,w,h[|x,y,w,h...]: %1").arg(value));
        for (const PlacedText& b : boxes)
            e->cellBoxes.append(b.box);
    } else if (key == "faders") {
        return parseFaders(value, &e->scale, why);
    } else if (key == "thumb") {
        if (!number(value, 1, 4096, &e->scale.thumb))
            return fail(why, QStringLiteral("thumb must be 1 to 4096"));
    } else if (key == "range") {
        // The comparison runs only once both numbers are read. Equal ends are refused too, since
        // faderY divides by the difference and checkScale takes high > low to mean that a range
        // was given.
        if (!parsePair(value, -1e6, 1e6, &e->scale.low, &e->scale.high) || e->scale.low >= e->scale.high)
            return fail(why, QStringLiteral("range must be LOW,HIGH with LOW below HIGH"));
    } else if (key == "graph") {
        // The lower bound keeps the scale above 0: graphY divides by it, and 0 stands for no
        // graph.
        if (!decimal(value, 0.001, 1e6, &e->scale.graphScale))
            return fail(why, QStringLiteral("graph must be the value at the top edge, above 0"));
    } else if (key == "graphbox") {
        QVector<PlacedText> box;
        if (!parseTexts(QStringLiteral("box@") + value, &box, why) || box.size() != 1)
            return fail(why, QStringLiteral("a graph box is x,y,w,h: %1").arg(value));
        e->scale.graphBox = box.first().box;
    } else if (key == "columns") {
        return parseColumns(value, &e->scale, why);
    } else if (key == "major") {
        const QStringList parts = value.split(',');
        // FIRST counts from 0. EVERY starts at 1, so that a value above 0 tells checkScale the
        // setting was given.
        if (parts.size() != 2 || !number(parts.at(0), 0, 4096, &e->scale.majorFirst) ||
            !number(parts.at(1), 1, 4096, &e->scale.majorEvery))
            return fail(why, QStringLiteral("major must be FIRST,EVERY"));
    } else if (key == "marks") {
        return parseMarks(value, &e->scale.marks, why);
    } else if (key == "font") {
        // Trimming serves the test alone; the family name is stored as written.
        if (value.trimmed().isEmpty())
            return fail(why, QStringLiteral("font needs a family"));
        e->font = value;
    } else if (key == "textsize") {
        bool ok = false;
        const int size = value.toInt(&ok);
        // The lower limit is the same size that renderImage names when a caption does not fit. A
        // textSize of 0 therefore keeps its meaning of no limit.
        if (!ok || size < kMinPixelSize || size > 64)
            return fail(why, QStringLiteral("textsize is a pixel size from %1 to 64").arg(kMinPixelSize));
        e->textSize = size;
    } else if (key == "shade") {
        if (value != "flat")
            return fail(why, QStringLiteral("shade must be flat"));
        e->flatShade = true;
    } else {
        // Refusing unknown keys makes a misspelt setting stop the run instead of being ignored.
        return fail(why, QStringLiteral("unknown setting %1").arg(key));
    }
    return true;
}

namespace {

// Room left of a graph box for the values of its marks.
constexpr int kGraphLabelRoom = 28;

// Checks the settings of tracks, graphs and marks against each other and the frame. Entries
// without any of them pass at once.
bool checkScale(const ImageEntry& e, QString* why) {
    const ScaleLayout& s = e.scale;
    // Looks for leftovers as well as complete scales: thumb= without faders= leaves isEmpty()
    // true, yet must reach the rules below to be refused.
    const bool any = !s.isEmpty() || !s.marks.isEmpty() || s.thumb > 0 || s.high > s.low ||
                     s.majorEvery > 0 || !s.graphBox.isNull();
    if (!any)
        return true;
    if (e.kind != "background")
        return fail(why, QStringLiteral("faders=, graph=, columns= and marks= are for background images"));
    if (s.faders > 0 && s.graphScale > 0)
        return fail(why, QStringLiteral("give faders= or graph=, not both"));
    if (s.faders > 0) {
        // A cap shorter than the fader leaves at least one pixel of travel for faderY.
        if (s.thumb < 1 || s.thumb >= s.faderSize.height() || !(s.high > s.low))
            return fail(why, QStringLiteral("faders= needs thumb= (shorter than a fader) and range="));
        // The faders stand in one row at a constant pitch, so if the first and the last lie inside
        // the frame, those between do too. Eight faders 16 wide from x 10 at pitch 30 end at 220 +
        // 16, so the frame must be at least 236 wide.
        const QRect last(s.faderAt + QPoint((s.faders - 1) * s.faderPitch, 0), s.faderSize);
        if (!QRect(QPoint(0, 0), e.frame).contains(QRect(s.faderAt, s.faderSize)) ||
            !QRect(QPoint(0, 0), e.frame).contains(last))
            return fail(why, QStringLiteral("the faders lie outside the frame"));
    } else if (s.thumb > 0 || s.high > s.low) {
        return fail(why, QStringLiteral("thumb= and range= go with faders="));
    }
    // Marks are values, and without a fader range or a graph scale there is nothing to place them
    // by; columns= alone does not give one.
    if (!s.marks.isEmpty() && s.faders == 0 && s.graphScale <= 0)
        return fail(why, QStringLiteral("marks= go with faders= or graph="));
    for (const QString& mark : s.marks) {
        const double v = ScaleLayout::markValue(mark);
        // Fader marks may lie on either end of the range. A graph reaches equally far up and down,
        // so there the size of the value counts: with graph=15, both 15 and -15 pass.
        if ((s.faders > 0 && (v < s.low || v > s.high)) || (s.graphScale > 0 && std::abs(v) > s.graphScale))
            return fail(why, QStringLiteral("mark %1 lies outside the scale").arg(mark));
    }
    if (!s.graphBox.isNull()) {
        if (s.graphScale <= 0 || s.columns > 0)
            return fail(why, QStringLiteral("graphbox= goes with graph= and without columns="));
        // Moves the left edge of the box out by the label room before the test, so the box itself
        // must start at x 28 or further right.
        if (!QRect(QPoint(0, 0), e.frame).contains(s.graphBox.adjusted(-kGraphLabelRoom, 0, 0, 0)))
            return fail(why, QStringLiteral("the graph box and its labels lie outside the frame"));
    }
    if (s.majorEvery > 0 && s.columns == 0 && s.faders == 0)
        return fail(why, QStringLiteral("major= goes with columns= or faders="));
    return true;
}

} // namespace

// Expects an entry with its settings complete and changes nothing in it. The early rules apply to
// all kinds; the rules for cells come last and are skipped when no cell setting was given.
bool checkEntry(const ImageEntry& e, QString* why) {
    // Animations are the only images written as GIF, one frame per animation step.
    if ((e.kind == "anim") != e.name.endsWith(QLatin1String(".gif")))
        return fail(why, QStringLiteral("an anim image is a .gif and a .gif is an anim image"));
    // writeImages cuts the frames of an animation from a single column, so other layouts would
    // lose or mix frames.
    if (e.kind == "anim" && (e.categories != 1 || e.direction != Direction::Down))
        return fail(why, QStringLiteral("an anim image has one category and its frames down"));
    if (e.source.trimmed().isEmpty())
        return fail(why, QStringLiteral("every image names its source= or why its size was chosen="));
    // An empty list means that the setting was not given; a list that was given must cover the
    // frames exactly, since captionOf would leave the rest without a caption.
    if (!e.frameCaptions.isEmpty() && e.frameCaptions.size() != e.frames)
        return fail(why, QStringLiteral("captions lists %1 captions for %2 frames")
                             .arg(e.frameCaptions.size())
                             .arg(e.frames));
    if (!e.categoryCaptions.isEmpty() && e.categoryCaptions.size() != e.categories)
        return fail(why, QStringLiteral("categorycaptions lists %1 captions for %2 categories")
                             .arg(e.categoryCaptions.size())
                             .arg(e.categories));
    // Each comparison counts as 0 or 1, so the sum is the number of caption forms in use. With
    // two, captionOf would silently pass over one of them.
    if (!e.frameCaptions.isEmpty() + !e.categoryCaptions.isEmpty() + !e.caption.isEmpty() > 1)
        return fail(why, QStringLiteral("give one of caption, captions and categorycaptions"));
    if (!e.states.isEmpty() && e.states.size() != e.frames)
        return fail(
            why, QStringLiteral("states lists %1 states for %2 frames").arg(e.states.size()).arg(e.frames));
    // Stops a state that the kind has no look for, such as half on a switch.
    for (FrameState s : e.states)
        if (!kindDraws(e.kind, s))
            return fail(why, QStringLiteral("a %1 has no such state").arg(e.kind));
    // The default of -1 marks the setting as absent, since frame 0 is a valid choice.
    if (e.disabledFrame >= 0 && e.kind != "knob")
        return fail(why, QStringLiteral("disabled= is for knobs; other kinds list states="));
    if (e.arcFromCentre && e.kind != "knob")
        return fail(why, QStringLiteral("arc= is for knobs"));
    if ((e.meter != "level" || e.bands > 0) && e.kind != "meter")
        return fail(why, QStringLiteral("meter= and bands= are for meters"));
    // Comparing the two conditions demands both or neither: a bands meter without a count fails,
    // and so does a count on another meter.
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
    if (!checkScale(e, why))
        return false;
    for (const QRect& box : e.cellBoxes)
        if (!QRect(QPoint(0, 0), e.frame).contains(box))
            return fail(why, QStringLiteral("a cell box lies outside the frame"));
    const CellLayout& c = e.cells;
    // As in checkScale, a single stray setting is enough to enter the rules below, so labels=
    // without cells= is reported and not ignored. The direction needs no test of its own, because
    // cells= sets it together with the pitches.
    const bool anyCells = !c.pitches.isEmpty() || !c.labels.isEmpty() || !c.groups.isEmpty() || c.band > 0 ||
                          c.upward || c.light != CellLight::None || c.sameSize || !e.cellBoxes.isEmpty();
    if (!anyCells)
        return true;
    if (e.kind != "caption" && e.kind != "background")
        return fail(why, QStringLiteral("cell captions are drawn on caption and background images"));
    // The sums below depend on this: with no pitches pitch() would divide by zero and min_element
    // would have nothing to point to, and with no labels the last cell would have index -1.
    if (c.pitches.isEmpty() || c.labels.isEmpty())
        return fail(why, QStringLiteral("cell captions need cells= and labels="));
    // The same cells are drawn in each box, so they must fit the smallest width and the smallest
    // height found. Boxes of 40x20 and 30x25 leave 30x20. Without boxes the room is the whole
    // frame.
    QSize room = e.frame;
    for (const QRect& box : e.cellBoxes)
        room = room.boundedTo(box.size());
    // The length runs along the cells and the other measure across them, where the group band
    // takes its share.
    const int length = c.direction == Direction::Across ? room.width() : room.height();
    const int across = c.direction == Direction::Across ? room.height() : room.width();
    const int needed = c.cellStart(c.labels.size());
    // The last cell may end at the frame's edge without the line after it: a grid of 13-pixel
    // cells has no line after its last cell.
    const int smallestPitch = *std::min_element(c.pitches.begin(), c.pitches.end());
    // With three cells of pitch 14, 42 pixels are needed. A frame of 40 leaves the last cell 40 -
    // 28 = 12, which is 14 - 2, and passes; a frame of 39 leaves 11 and fails.
    const int lastRoom = length - c.cellStart(c.labels.size() - 1);
    if (needed > length && lastRoom < smallestPitch - 2)
        return fail(why, QStringLiteral("%1 cells need %2 pixels; the frame has %3")
                             .arg(c.labels.size())
                             .arg(needed)
                             .arg(length));
    // Both sides are true when the setting is absent, so a difference means that one of the pair
    // was given without the other.
    if (c.groups.isEmpty() != (c.band == 0))
        return fail(why, QStringLiteral("groups= and band= go together"));
    if (c.band >= across)
        return fail(why, QStringLiteral("the group band leaves no room for the cells"));
    // The groups may cover fewer cells than there are, but not more.
    int grouped = 0;
    for (const CellGroup& g : c.groups)
        grouped += g.cells;
    if (grouped > c.labels.size())
        return fail(
            why, QStringLiteral("the groups span %1 cells; there are %2").arg(grouped).arg(c.labels.size()));
    // Frame 0 lights no label, so 4 labels can serve up to 5 frames.
    if (c.light == CellLight::Frame && e.frames > c.labels.size() + 1)
        return fail(why, QStringLiteral("light=frame lights label n - 1 in frame n: %1 frames for %2 labels")
                             .arg(e.frames)
                             .arg(c.labels.size()));
    // Here frame n lights cell n and frame 0 falls on the heading, so 4 labels serve at most 4
    // frames.
    if (c.light == CellLight::Next && e.frames > c.labels.size())
        return fail(why, QStringLiteral("light=next lights label n in frame n: %1 frames for %2 labels")
                             .arg(e.frames)
                             .arg(c.labels.size()));
    if (c.light == CellLight::Category) {
        // Empty labels are gaps that no category lights, so they are taken off: the labels "A", ""
        // and "B" serve two categories.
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
