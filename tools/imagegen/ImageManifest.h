// The image manifest: one line per compiled-in image strip, with the colours of each kind once in
// its header. Parsing is all or nothing: a bad line is reported as file:line and nothing is kept.
#pragma once

#include <QColor>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ImageGen {

enum class Direction { Down, Across };

struct ImageEntry {
    QString name;       // file name under ":/img/"
    QSize frame;        // one frame
    int frames = 1;     // states or value steps
    int categories = 1; // alternative looks side by side
    Direction direction = Direction::Down;
    QString kind;    // knob, switch, lamp, thumb, meter, caption, background, track
    QString caption; // text drawn on switches and captions
    QString source;  // where the size and frame count come from, or why they were chosen
    bool chosen = false;
    int line = 0;
    // First entry of the kind's colour lists this image uses (its categories take the next ones).
    int look = 0;

    // The whole strip: categories side by side and frames stacked (down) or the reverse (across).
    QSize imageSize() const;
};

struct Manifest {
    QMap<QString, QMap<QString, QString>> styles; // kind -> key -> value
    QVector<ImageEntry> images;

    QColor color(const QString& kind, const QString& key, int index = 0) const;
    QString value(const QString& kind, const QString& key) const;
    const ImageEntry* find(const QString& name) const;
};

// The kinds the renderer draws.
QStringList knownKinds();

// Parses text read from file; on failure answers false with "file:line: reason" in *error.
bool parseManifest(const QString& text, const QString& file, Manifest* manifest, QString* error);
bool readManifest(const QString& path, Manifest* manifest, QString* error);

} // namespace ImageGen
