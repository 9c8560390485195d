/*
 * Keeps one template in memory between its stored form and the surface the user edits. Text and
 * file loads both end in apply, which copies the band records and hands each element to
 * addElement; toTemplate goes the other way for both writers. Layouts and divider drags start from
 * bandSizes and store their results in the same bands and canvas fields. A label design shows its
 * footer alone, so the other three bands are masked on the way out and left untouched on the way
 * back.
 */
#include "templatedesign.h"

#include "core/base/programfolder.h"
#include "printing/render/pictureloader.h"

namespace {

// The same bits as a signed 32-bit number: -2147483648 + 8.
constexpr long WindowText = -2147483640; // &H80000008

TemplateBand storedBand(int i) { return TemplateBand(i); }

} // namespace

TemplateElement InitialElement(ElementKind kind)
{
    TemplateElement e;
    e.kind = kind;
    switch (kind) {
    case ElementKind::Label:
    case ElementKind::Field:
        e.backColor = WindowBackground;
        e.foreColor = WindowText;
        e.fontName = QStringLiteral("Arial");
        e.fontSize = 8;
        e.charset = 0;
        break;
    case ElementKind::Image:
        e.backColor = WindowBackground;
        break;
    case ElementKind::Barcode:
        e.backColor = WindowBackground;
        e.foreColor = WindowText;
        e.fontName = QStringLiteral("Arial");
        e.fontSize = 7.8f;
        e.charset = 204;
        break;
    case ElementKind::Shape:
        e.shape = 0;
        e.borderColor = 0;
        e.backColor = 16777215;
        e.backStyle = 1;
        e.borderStyle = 1;
        e.borderWidth = 1;
        e.fillStyle = 0;
        break;
    case ElementKind::Line:
        e.borderColor = 0;
        e.borderStyle = 1;
        e.borderWidth = 1;
        break;
    }
    return e;
}

bool IsLabelTemplateKind(const QString& kind)
{
    return kind == QLatin1String("Product") || kind == QLatin1String("CustomerLabel") || kind == QLatin1String("VendorLabel");
}

TemplateDesign::TemplateDesign(const QString& regim) : regim_(regim), label_(IsLabelTemplateKind(regim))
{
    layout_.hasDocumentRecord = true;
    layout_.documentKind = regim;
    for (int b = 0; b < 4; ++b) {
        TemplateBandInfo& band = layout_.bands[size_t(b)];
        // In a label design only index 3, the footer, gets a design height.
        band.height = label_ && b < 3 ? 0 : DesignBandHeights[size_t(b)];
        band.width = DesignCanvasWidth;
        band.backColor = WindowBackground;
    }
}

BandSizes TemplateDesign::bandSizes() const
{
    BandSizes s;
    for (int i = 0; i < 3; ++i) {
        s.heights[size_t(i)] = label_ ? 0 : layout_.band(storedBand(i)).height;
        s.dividers[size_t(i)] = label_ ? 0 : BandDividerHeights[size_t(i)];
    }
    s.canvasWidth = canvasWidth_;
    s.canvasHeight = canvasHeight_;
    return s;
}

void TemplateDesign::setSizes(const BandSizes& s)
{
    // For a label design these heights came from bandSizes as 0, so storing them would wipe the
    // kept ones.
    if (!label_)
        for (int i = 0; i < 3; ++i)
            layout_.band(storedBand(i)).height = s.heights[size_t(i)];
    canvasWidth_ = s.canvasWidth;
    canvasHeight_ = s.canvasHeight;
}

SurfaceLayout TemplateDesign::layOut(QPoint canvasOrigin, QSize viewport)
{
    const SurfaceLayout l = LayoutBands(bandSizes(), canvasOrigin, viewport);
    // Both results must be kept: the next bandSizes starts from this canvas height, and toTemplate
    // writes this footer height.
    canvasHeight_ = l.canvasHeight;
    layout_.band(TemplateBand::Footer).height = l.footerHeight;
    return l;
}

bool TemplateDesign::dragDivider(Divider divider, int target, QPoint canvasOrigin)
{
    const std::optional<BandSizes> s = DragDivider(bandSizes(), divider, target, canvasOrigin);
    if (!s)
        return false;
    // The footer height is not among these sizes; the next layOut renews it.
    setSizes(*s);
    changed_ = true;
    return true;
}

int TemplateDesign::addElement(TemplateElement element)
{
    // Counting up first gives the first element of a kind number 1 and replaces any number the
    // element came with. The changed mark stays as it is, since loading passes through here too.
    element.number = ++numbers_[size_t(element.kind)];
    elements_.append({element, false});
    return int(elements_.size()) - 1;
}

void TemplateDesign::setElementText(int index, const QString& text)
{
    // Equal text returns early, so an unaltered caption does not mark the design changed.
    if (index < 0 || index >= elements_.size() || elements_[index].element.text == text)
        return;
    elements_[index].element.text = text;
    changed_ = true;
}

void TemplateDesign::moveElement(int index, int dx, int dy)
{
    if (index < 0 || index >= elements_.size() || (dx == 0 && dy == 0))
        return;
    elements_[index].element.left += dx;
    elements_[index].element.top += dy;
    changed_ = true;
}

void TemplateDesign::clear()
{
    elements_.clear();
    numbers_.fill(0);
}

void TemplateDesign::apply(const PrintTemplate& t, LoadResult& result)
{
    result.loaded = true;
    result.notLabelTemplate = t.notLabelTemplate;
    for (const TemplateBandRecord& r : t.bandRecords) {
        // A band without a record keeps its earlier values, because clear does not reset bands.
        TemplateBandInfo& band = layout_.band(r.band);
        band = r.info;
    }
    for (TemplateElement e : t.elements) {
        // A blank path stays blank; a named picture that PictureFile does not find gets the
        // substitute.
        if (e.kind == ElementKind::Image && !e.picturePath.trimmed().isEmpty() && PictureFile(e.picturePath).isEmpty())
            e.picturePath = ProgramPath(QStringLiteral("logo.jpg"));
        addElement(e);
    }
    // The bands and elements read so far are already in place; the canvas keeps its earlier size.
    if (t.notLabelTemplate)
        return;
    // The canvas holds the bands as shown, as wide as the head band.
    const BandSizes s = bandSizes();
    // For a label design the loop adds 0, so the canvas is exactly as high as the footer.
    int height = layout_.band(TemplateBand::Footer).height;
    for (int i = 0; i < 3; ++i)
        height += s.heights[size_t(i)] + s.dividers[size_t(i)];
    canvasHeight_ = height;
    canvasWidth_ = layout_.band(TemplateBand::Head).width;
}

namespace {
TemplateReadRules designerRules(const TemplateDesign& d)
{
    TemplateReadRules rules;
    rules.designer = true;
    rules.labelKind = d.isLabel() ? d.regim() : QString();
    rules.initialElement = &InitialElement;
    return rules;
}
} // namespace

TemplateDesign::LoadResult TemplateDesign::loadText(const QString& text)
{
    clear();
    changed_ = false;
    LoadResult result;
    if (text.trimmed().isEmpty())
        return result;
    apply(ParsePrintTemplate(text, designerRules(*this)), result);
    return result;
}

std::optional<TemplateDesign::LoadResult> TemplateDesign::loadFile(const QString& path, QString* error)
{
    PrintTemplate t;
    // Reading into a local template before clear keeps the present design when the file fails.
    if (!ReadPrintTemplateFile(path, t, error, designerRules(*this)))
        return std::nullopt;
    clear();
    LoadResult result;
    apply(t, result);
    return result;
}

PrintTemplate TemplateDesign::toTemplate() const
{
    PrintTemplate t;
    t.hasDocumentRecord = true;
    t.documentKind = regim_;
    t.bands = layout_.bands;
    // One page width replaces the bands' own widths; apply takes it back from the head band on the
    // next load.
    for (TemplateBandInfo& band : t.bands)
        band.width = canvasWidth_;
    for (const DesignElement& d : elements_)
        if (!d.hidden)
            t.elements.append(d.element);
    return t;
}

std::optional<QString> TemplateDesign::templateText(QString* error) const { return PrintTemplateText(toTemplate(), error); }

bool TemplateDesign::writeFile(const QString& path, QString* error) const
{
    return WritePrintTemplateFile(path, toTemplate(), error);
}
