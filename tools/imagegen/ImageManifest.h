// The image manifest: one line per compiled-in image strip, with the colours of each kind once in
// its header. Parsing is all or nothing: a bad line is reported as file:line and nothing is kept.
#pragma once

#include <QColor>
#include <QMap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ImageGen {

enum class Direction { Down, Across };

// How one frame is drawn when the image lists its frames' states (states="on|off|..."); Default
// keeps the kind's own order. Half is a lamp lit at half strength, a state between off and on.
enum class FrameState { Default, On, Half, Off, Pressed, Disabled, Blank };

// Which cell labels are drawn lit: none, all, or in frame n the label n - 1 (frame 0 none).
// Next: frame n lights cell n, for strips whose first cell is a heading that no frame lights.
// Category: category n lights the n-th cell with a label; cells with empty labels are gaps.
enum class CellLight { None, All, Frame, Next, Category };

struct CellGroup {
    QString caption;
    int cells = 0;
};

// Captions per cell: a row (across) or column (down) of cells at cycling pitches, each with its
// label, optionally read upwards, with group captions in a band before the cells.
struct CellLayout {
    Direction direction = Direction::Across;
    QVector<int> pitches; // empty: no cells
    bool upward = false;
    QStringList labels;
    QVector<CellGroup> groups;
    int band = 0; // rows above (across) or columns left (down) of the cells, for the groups
    CellLight light = CellLight::None;
    bool sameSize = false; // cellsize=same: every label at the size the tightest one fits

    bool isEmpty() const { return pitches.isEmpty(); }
    // Start of cell i along the row or column, and its pitch.
    int cellStart(int i) const;
    int pitch(int i) const { return pitches.at(i % pitches.size()); }
};

// A scale drawn on a background: fader tracks with their ticks (faders=), or the grid of a
// response graph (graph=), with a mark per value in marks= ("~" before a mark: a tick only).
struct ScaleLayout {
    QStringList marks; // "+15|~10|0|...": the values, each labelled unless it starts with '~'
    // Fader tracks: count, first fader's place, pitch, size, cap height and the values at the
    // bottom and top of the travel.
    int faders = 0;
    QPoint faderAt;
    int faderPitch = 0;
    QSize faderSize;
    int thumb = 0;
    double low = 0, high = 0;
    // Graph: marks at y = (h div 2) - v * (h div 2) / graphScale. With a graph box, the marks'
    // values are written left of that box (a graph widget placed there), and nothing else drawn.
    double graphScale = 0;
    QRect graphBox;
    // Vertical lines: count, first x and pitch (decimals); every majorEvery-th from majorFirst brighter.
    int columns = 0;
    double columnX = 0, columnPitch = 0;
    int majorFirst = -1, majorEvery = 0;

    bool isEmpty() const { return faders == 0 && graphScale <= 0 && columns == 0; }
    // A mark's value and whether it is labelled.
    static double markValue(const QString& mark);
    static bool markLabelled(const QString& mark) { return !mark.startsWith('~'); }
    // The y of a value's tick on fader travel, rounded as the fader places its cap.
    int faderY(double value) const;
    // The y of a value on the graph of the given height.
    double graphY(double value, int height) const;
    double columnXOf(int i) const { return columnX + i * columnPitch; }
};

struct PlacedText {
    QString text;
    QRect box; // in frame coordinates
};

struct ImageEntry {
    QString name;       // file name under ":/img/"
    QSize frame;        // one frame
    int frames = 1;     // states or value steps
    int categories = 1; // alternative looks side by side
    Direction direction = Direction::Down;
    QString kind;    // knob, switch, lamp, thumb, meter, caption, background, track, anim
    QString caption; // text drawn on switches and captions
    QString source;  // where the size and frame count come from, or why they were chosen
    bool chosen = false;
    int line = 0;
    // First entry of the kind's colour lists this image uses (its categories take the next ones).
    int look = 0;

    QStringList frameCaptions;    // captions="A|B": caption n in frame n
    QStringList categoryCaptions; // categorycaptions="A|B": caption n in category n
    QVector<FrameState> states;   // states="on|off": one per frame, or empty
    QVector<QColor> colours;      // colour=#rrggbb[,...]: the lit colour, one per category (cycling)
    int disabledFrame = -1;       // disabled=N|last: a knob frame drawn disabled
    bool arcFromCentre = false;   // arc=centre: a knob's arc grows from 12 o'clock
    QString meter = QStringLiteral("level"); // meter=level|reduction|over|vu|bands
    int bands = 0;                           // bands=N: numbered bands of a bands meter
    CellLayout cells;
    QVector<PlacedText> texts; // texts="TEXT@x,y,w,h|...": captions at given places
    QRect captionBox;          // captionbox=x,y,w,h: the frame's own caption there, not centred
    QVector<QRect> cellBoxes;  // cellbox=x,y,w,h[|...]: the cell captions in each box, not the frame
    ScaleLayout scale;         // faders=, graph=, columns=, marks=: tracks, ticks and grid lines
    QString font;              // font="FAMILY": the captions' face instead of the kind's
    int textSize = 0;          // textsize=N: captions at most N pixels high (0: as large as they fit)
    bool flatShade = false;    // shade=flat: every background frame in the first frame's shade

    // The whole strip: categories side by side and frames stacked (down) or the reverse (across).
    QSize imageSize() const;
    // The caption of one cell of the strip (category counted from 0, without the look offset).
    QString captionOf(int frame, int category) const;
    // The state a frame is drawn in: the listed one, else Default.
    FrameState stateOf(int frame) const;
};

struct Manifest {
    QString file;                                 // where the manifest was read from, for messages
    QMap<QString, QMap<QString, QString>> styles; // kind -> key -> value
    QVector<ImageEntry> images;

    QColor color(const QString& kind, const QString& key, int index = 0) const;
    QString value(const QString& kind, const QString& key) const;
    const ImageEntry* find(const QString& name) const;
    // The lit colour of an image's category: its own colour= when given, else the style's key.
    QColor litColor(const ImageEntry& entry, const QString& key, int category) const;
};

// The kinds the renderer draws.
QStringList knownKinds();

// Parses text read from file; on failure answers false with "file:line: reason" in *error.
bool parseManifest(const QString& text, const QString& file, Manifest* manifest, QString* error);
bool readManifest(const QString& path, Manifest* manifest, QString* error);

} // namespace ImageGen
