#pragma once
// A drawing with raster operations drawn as the graphics interface draws it: into pixels, each
// raster operation combining its pattern, source and destination bits, on white paper. Pixels
// no operation touched stay transparent, so what lies under the picture shows there; a pixel
// whose colour over white and over black tells a plain coverage keeps it as its opacity.
// Bounded: the layer has at most kMaxRasterLayerPixels pixels whatever the device, and a reader
// keeps the area of raster operations within kMaxRasterFrames frames (BoundPaintWork).
// Does not: antialias what raster operations draw (the interface does not either).
#include "vectordrawing.h"

#include <QImage>
#include <QSize>
#include <QSizeF>

constexpr qint64 kMaxRasterLayerPixels = 4LL * 1024 * 1024;
constexpr double kMaxRasterFrames = 32;

// True when the result of a ternary raster operation depends on its pattern, on its source.
inline bool RopUsesPattern(int code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }
inline bool RopUsesSource(int code) { return ((code >> 2) & 0x33) != (code & 0x33); }
// The ternary code of a raster operation as metafiles give it (the code in bits 16 to 23).
inline int RopCode(quint32 rop) { return int((rop >> 16) & 0xFF); }

// The pixel size of the layer for a device area of that many pixels: the area rounded, scaled
// down to the limit; empty for an empty area.
QSize RasterLayerSize(QSizeF devicePixels);
// The drawing's frame in pixels of that size; painting stops once clock passes
// kMaxPaintMilliseconds.
QImage RasterLayer(const VectorDrawing& drawing, QSize pixels, const MetafileClock& clock = {});
