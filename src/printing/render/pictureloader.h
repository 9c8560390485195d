#pragma once
// The pictures of template image elements and logos. A picture is decoded by its content,
// whatever its name says (a PNG named "Logo.wmf" shows): Windows metafiles (WMF, placeable or
// plain, and EMF) become vector drawings (metafile.h), other files go to Qt's image readers.
// When no file has the exact name, a file of the same folder whose name differs only in letter
// case is taken. Only regular files are opened (a pipe would never end).
// A missing file or a blank path gives a null picture and no problem; a file that cannot be
// drawn gives a null picture and a problem, a metafile drawn in part the picture and a problem.
// A painting that the clock stops is known only once painted: PaintingProblem tells it.
#include "picture.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

struct PictureLoad {
    Picture picture;
    // Empty when the picture is whole; else for the user: why nothing is drawn, or what a drawn
    // metafile leaves out.
    QString problem;
};

// clock: the time the reading of a metafile has taken (ReadMetafile).
PictureLoad ReadPicture(const QString& path, const MetafileClock& clock = {});
// The picture alone.
Picture LoadPicture(const QString& path, const MetafileClock& clock = {});
// The regular file the loader reads for a path (the exact name, else one differing only in
// letter case); empty when there is none.
QString PictureFile(const QString& path);
// "not drawn: the rest of a drawing too slow to paint" once the clock has stopped a painting
// of picture (which happens at painting, after the load told its problem); else empty.
QString PaintingProblem(const Picture& picture);
// The problem of a load with what the picture's paintings have left out since.
QString ProblemAfterPainting(const PictureLoad& load);
// "<file>: <problem>", the line a report gives a picture not drawn whole.
QString PictureProblemLine(const QString& path, const QString& problem);
// "Some pictures could not be drawn whole:" followed by the lines; empty for no lines.
QString PicturesReport(const QStringList& lines);

// Loads each path once (the pictures of one rendering) and keeps their problems.
class PictureCache {
public:
    Picture load(const QString& path);
    void clear() { pictures_.clear(); order_.clear(); }
    // The problem lines of the pictures loaded, one per file, in the order first loaded.
    QStringList problems() const;
    // The same of the pictures whose painting the clock has stopped (PaintingProblem).
    QStringList paintingProblems() const;

private:
    QStringList lines(const std::function<QString(const PictureLoad&)>& problemOf) const;

    QHash<QString, PictureLoad> pictures_;
    QStringList order_;
};
