#pragma once
// EMF+ records, the drawing of the GDI+ interface that enhanced metafiles carry in their
// comments. A dual file (EMF+ records and plain ones for the same drawing) is drawn from its
// plain records, which every reader understands, unless the reader asks for its EMF+ records
// (when the plain ones draw nothing); a file of EMF+ records alone is drawn from those: solid, hatched and two-colour gradient brushes, pens with their width, dashes, caps
// and joins, paths, rectangles, ellipses, arcs and pies, polygons, lines and Bézier curves,
// bitmaps, texts with their font and alignment, texts placed glyph by glyph (driver strings,
// by glyph numbers or characters), transforms, saved states and clipping.
// Does not: draw curves through points (cardinal splines), regions, texture and path-gradient
// brushes, custom line caps, vertical text or embedded metafiles; they are reported as not
// drawn.
#include "gdiplayer.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QTransform>

class EmfPlusPlayer {
public:
    // plusOfDual: a dual file is drawn from its EMF+ records too.
    explicit EmfPlusPlayer(GdiPlayer& gdi, bool plusOfDual = false);
    ~EmfPlusPlayer();

    // The EMF+ records of one comment.
    void play(QByteArrayView records);
    // True when the drawing is the EMF+ records': the header said the file has no plain records
    // for the same drawing, or the reader asked for them.
    bool drawsPlus() const { return seenHeader_ && (!dual_ || plusOfDual_); }
    // True when drawing records of a dual file were passed over for its plain records.
    bool passedOver() const { return passedOver_; }
    // True between a GetDC record and the next EMF+ record: plain records draw there.
    bool inGetDc() const { return getDc_; }
    bool damaged() const { return damaged_; }

private:
    struct Object;
    struct State {
        QTransform world;
        bool clipped = false;
        QPainterPath clip; // device units
        int clipIndex = 0;
    };

    void record(quint16 type, quint16 flags, QByteArrayView data);
    void object(quint16 flags, QByteArrayView data);
    void parseObject(int id, int kind, QByteArrayView data);
    QTransform toDevice() const;
    // World units per pixel of a font object (laid out at 256 pixels).
    double fontPixel(const Object& font) const;
    bool brushOf(bool colour, quint32 id, QBrush& brush) const;
    bool penOf(quint32 id, QPen& pen) const;
    void draw(const QPainterPath& path, const QBrush* brush, const QPen* pen);
    void fill(const QPainterPath& path, const QBrush& brush);
    void stroke(const QPainterPath& path, const QPen& pen);
    void setClip(const QPainterPath& region, int mode);
    // A new world transform, refused when it would make the drawing unusable.
    void setWorld(const QTransform& world);

    GdiPlayer& gdi_;
    bool plusOfDual_ = false;
    bool passedOver_ = false;
    bool seenHeader_ = false;
    bool dual_ = false;
    bool getDc_ = false;
    bool damaged_ = false;
    double dpiX_ = 96;
    double dpiY_ = 96;
    int pageUnit_ = 1;
    double pageScale_ = 1;
    State state_;
    QHash<quint32, State> saved_;
    QHash<int, Object*> objects_;
    // An object arriving in pieces.
    int pendingId_ = -1;
    int pendingKind_ = 0;
    quint32 pendingTotal_ = 0;
    QByteArray pending_;
};
