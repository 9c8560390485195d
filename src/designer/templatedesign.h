#pragma once
// The design the template designer edits: a print template (its kind, four bands and the
// elements drawn in them) with each element's number and hidden flag, the page size on the
// surface, and the changed mark. The designer's widgets are views of it. Positions are whole
// twips and change only through the calls below, never from pixels, so a text the template
// writer made loads and saves back byte for byte.
//
// The changed mark is set by every change to what Save writes that a user makes (a divider
// drag, an element's text) and cleared only by a load and by a Save that stored the row
// (markSaved). Clearing the design (New) and loading a file leave it as it is.
// Does not: touch the database or show anything; the window does both.
#include "bandlayout.h"
#include "printing/render/printtemplate.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

// The values an element of a kind starts with, when it is drawn or when a record lacks a
// field: texts on the window background in the window text colour (Arial 8 for labels and
// fields; Arial 7.8, character set 204 for barcodes); frames a black solid rectangle of width 1
// over an opaque white back, filled solid; lines black, solid, width 1.
TemplateElement InitialElement(ElementKind kind);

// "Product", "CustomerLabel" and "VendorLabel": templates with the footer band alone.
bool IsLabelTemplateKind(const QString& kind);

struct DesignElement {
    TemplateElement element;
    bool hidden = false; // deleted: not shown and not written
};

class TemplateDesign {
public:
    // A design of kind regim (a label kind, or empty for document templates) with the design
    // sizes of the surface and no elements.
    explicit TemplateDesign(const QString& regim = QString());

    const QString& regim() const { return regim_; }
    bool isLabel() const { return label_; }

    // --- the surface
    // The band sizes as shown: a label template's head, item head and item bands and their
    // dividers count as 0 (their stored heights are kept and written back unchanged).
    BandSizes bandSizes() const;
    // The stored height of a band (the footer's as last laid out).
    int bandHeight(TemplateBand band) const { return layout_.band(band).height; }
    int pageWidth() const { return canvasWidth_; }
    int canvasHeight() const { return canvasHeight_; }
    // Stacks the bands in a viewport; the footer's height and a canvas grown to hold it are
    // kept. Not a change of the user's.
    SurfaceLayout layOut(QPoint canvasOrigin, QSize viewport);
    // A divider dragged to target (see DragDivider): applies and marks the design changed;
    // false when the target is ignored.
    bool dragDivider(Divider divider, int target, QPoint canvasOrigin);

    // --- the elements, in the order they were made
    const QList<DesignElement>& elements() const { return elements_; }
    // Adds an element with the next number of its kind; returns its index.
    int addElement(TemplateElement element);
    // A label's caption typed by the user (line breaks as CR LF). Marks the design changed.
    void setElementText(int index, const QString& text);
    // Moves an element within its band. Marks the design changed.
    void moveElement(int index, int dx, int dy);
    // Removes every element and sets the element numbers back to 0 (bands stay).
    void clear();

    // --- loading and saving
    struct LoadResult {
        bool loaded = false;           // the text held something to read
        bool notLabelTemplate = false; // a label design was given another kind's template
    };
    // Replaces the design by a template text: the band records' heights and widths, the
    // elements (into the head band when their band is unknown, barcodes into the footer band),
    // a picture path with no file behind it replaced by "logo.jpg" of the program folder; then
    // the canvas holds the bands and is as wide as the head band. A label design stops at a
    // document record of another kind, keeping what came before. A blank text only clears.
    // Clears the changed mark.
    LoadResult loadText(const QString& text);
    // The same from a ".dtm" file, keeping the changed mark. A file that cannot be read
    // changes nothing: nullopt with *error saying why.
    std::optional<LoadResult> loadFile(const QString& path, QString* error);

    // The template as Save writes it: the document record of regim, the four bands with their
    // stored heights and the page width, the elements that are not hidden.
    PrintTemplate toTemplate() const;
    // The table form; nullopt with the writer's reason (naming the element) when a value cannot
    // be stored.
    std::optional<QString> templateText(QString* error) const;
    // Writes the file form; false with the reason, writing nothing, on a refusal or failure.
    bool writeFile(const QString& path, QString* error) const;

    bool changed() const { return changed_; }
    void markChanged() { changed_ = true; }
    // A Save stored the row.
    void markSaved() { changed_ = false; }

private:
    void apply(const PrintTemplate& t, LoadResult& result);
    void setSizes(const BandSizes& s);

    QString regim_;
    bool label_ = false;
    PrintTemplate layout_; // the document record and the four band records
    int canvasWidth_ = DesignCanvasWidth;
    int canvasHeight_ = DesignCanvasHeight;
    QList<DesignElement> elements_;
    std::array<int, 6> numbers_{};
    bool changed_ = false;
};
