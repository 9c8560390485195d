/*
 * Loads, checks and stores the screen template of a document or label kind: a checkbox and a
 * caption for each numbered item. LoadScreenOptions turns the stored text into boxes, and
 * ScreenOptionsViewOf tells which of them the kind offers. SaveScreenOptions then tests name and
 * captions against that view, writes the text to a file and to the Template table, and brings the
 * caller's row up to date. Changes to a box's state belong in SetScreenBox, which keeps the two
 * location items apart. The remaining functions convert template text to and from files.
 */
#include "screenoptions.h"

#include "core/ansicodepage.h"
#include "core/base/apperror.h"
#include "core/base/codepage.h"
#include "core/base/replacingfile.h"
#include "core/base/values.h"
#include "core/base/wholefile.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace {

const QString LineEnd = QStringLiteral("\r\n");

// Label kinds are offered no boxes in ScreenOptionsViewOf, so StoredBoxes clears every box for
// them.
bool isLabelKind(const QString& kind)
{
    return kind == QLatin1String("Product") || kind == QLatin1String("Customer") || kind == QLatin1String("Vendor");
}

// The kinds in which a location for the whole document (17) and one per line (33) exclude each
// other.
bool hasLocationRule(const QString& kind)
{
    static const QStringList kinds{"Invoice", "SaleReceipt", "Order", "WorkOrder", "Transfer", "Receiver", "POrder"};
    return kinds.contains(kind);
}

// The template lines of a text (its CR LF line ends dropped, empty lines skipped).
QStringList textLines(const QString& text)
{
    QStringList out;
    for (const QString& line : text.split(LineEnd))
        if (!line.isEmpty())
            out << line;
    return out;
}

QString itemName(const ScreenOptionsView& view, int item)
{
    // Names the item by the view's caption, not by the typed one, which is the text being refused.
    return QStringLiteral("item %1 (\"%2\")").arg(item).arg(view.boxCaption[size_t(item)]);
}

} // namespace

ScreenOptionsLoad LoadScreenOptions(Connection& db, const QString& kind, long key, bool isNew)
{
    ScreenOptionsLoad out;
    ScreenOptionsRow& row = out.row;
    row.formName = kind;
    if (isNew) {
        // A new template starts as a copy of the kind's first one in key order. Its screen and
        // print texts are taken over, but not its name or key, so saving inserts a row of its own.
        auto first = QueryOrThrow(db,
                                  QStringLiteral("select TemplateScreen, TemplatePrint from Template where FormName = ? "
                                                 "order by PKey"),
                                  {kind});
        if (first->eof()) {
            // With no template to copy, items 0 to 31 start checked and the exceptions are cleared
            // afterwards: 23 for any kind, 8 as well for an order, and 8, 19 and 25 for an
            // estimate.
            for (int i = 0; i <= 31; ++i)
                SetScreenBox(out.boxes, kind, i, true);
            QList<int> cleared{23};
            if (kind == QLatin1String("Order"))
                cleared << 8;
            if (kind == QLatin1String("Estimate"))
                cleared << 19 << 8 << 25;
            for (int i : cleared)
                SetScreenBox(out.boxes, kind, i, false);
        } else {
            row.screen = NzText(first->value(0)).toString();
            row.print = NzText(first->value(1)).toString();
        }
    } else {
        auto stored = QueryOrThrow(db,
                                   QStringLiteral("select PKey, FormName, TemplateName, TemplateScreen, TemplatePrint "
                                                  "from Template where PKey = ?"),
                                   {qlonglong(key)});
        // A key without a row raises an error, so the window does not open on an empty template
        // that seems to be stored.
        if (stored->eof())
            throw AppError(3021, QString::fromLatin1(MissingTemplateMessage));
        row.isNew = false;
        row.key = key;
        row.name = NzText(stored->value(2)).toString();
        row.screen = NzText(stored->value(3)).toString();
        row.print = NzText(stored->value(4)).toString();
    }
    // Both paths end here, so copied and stored texts are read by the same rules, the location
    // rule included.
    ApplyScreenTextToBoxes(out.boxes, kind, row.screen);
    return out;
}

int ExclusiveScreenBox(const QString& kind, int item)
{
    // Returns -1 when the item has no partner. The pairing works both ways: 17 gives 33 and 33
    // gives 17.
    if (!hasLocationRule(kind))
        return -1;
    if (item == 17)
        return 33;
    if (item == 33)
        return 17;
    return -1;
}

void SetScreenBox(ScreenTemplateItems& boxes, const QString& kind, int item, bool checked)
{
    if (item < 0 || item >= ScreenTemplateItemCount)
        return;
    // Read before the new state is written, because only a change from cleared to checked clears
    // the partner. Checking 33 while 17 is checked clears 17; clearing a box, or checking it
    // again, leaves the partner alone.
    const bool was = boxes[size_t(item)].shown;
    boxes[size_t(item)].shown = checked;
    const int other = ExclusiveScreenBox(kind, item);
    if (checked && !was && other >= 0)
        boxes[size_t(other)].shown = false;
}

void ApplyScreenTextToBoxes(ScreenTemplateItems& boxes, const QString& kind, const QString& text)
{
    // Lines apply in text order, so the later one wins: from cleared boxes, a text that checks 17
    // and then 33 ends with 33 alone in the kinds that have the location rule.
    for (const ScreenTemplateLine& line : ParseScreenTemplate(text)) {
        // A state other than "1" clears the box: the document windows hide such an item too.
        SetScreenBox(boxes, kind, line.item, line.shown);
        // A line without a caption leaves the box's present caption in place.
        if (line.caption)
            boxes[size_t(line.item)].caption = *line.caption;
    }
}

QString DesignBoxCaption(int item)
{
    // These captions stand in for boxes the kind does not offer; ScreenOptionsViewOf takes the
    // catalogue's caption for the others.
    switch (item) {
    case 36: return QStringLiteral("Calculate Tax");
    case 37: return QStringLiteral("Calculate Tax 2");
    case 38: return QStringLiteral("Tax Shipping");
    case 39: return QStringLiteral("Tax Shipping 2");
    case 40: return QStringLiteral("Calculate Price as Amount / Quantity");
    default: return QStringLiteral("Check1");
    }
}

std::optional<ScreenOptionsView> ScreenOptionsViewOf(const QString& kind)
{
    // A kind without a catalogue has no view, and callers must handle the empty result.
    const std::optional<ScreenCatalogue> catalogue = ScreenTemplateCatalogue(kind);
    if (!catalogue)
        return std::nullopt;
    static const QHash<QString, QString> titles{
        {"Invoice", "Invoice"},       {"SaleReceipt", "Sale Receipt"}, {"Order", "Sales Order"},
        {"Estimate", "Estimate"},     {"WorkOrder", "Work Order"},     {"Transfer", "Transfer Order"},
        {"Receiver", "Item Receipt"}, {"POrder", "Purchase Order"},    {"Payment", "Payment"},
        {"PaymentVen", "Payment"},
    };
    ScreenOptionsView view;
    view.labelKind = isLabelKind(kind);
    // A label kind is titled by its own name, as in "Product Label". A kind missing from the table
    // gets an empty title.
    view.title = view.labelKind ? kind + QStringLiteral(" Label") : titles.value(kind);
    for (int i = 0; i < ScreenTemplateItemCount; ++i) {
        const ScreenCatalogueEntry& entry = (*catalogue)[size_t(i)];
        const bool offered = entry.offered && !view.labelKind;
        view.boxShown[size_t(i)] = offered;
        // Item 40 can be checked where offered, but its caption is not open to editing.
        view.captionShown[size_t(i)] = offered && i != 40;
        view.boxCaption[size_t(i)] = offered ? entry.caption : DesignBoxCaption(i);
    }
    return view;
}

ScreenTemplateItems StoredBoxes(const ScreenTemplateItems& boxes, const ScreenOptionsView& view)
{
    // Boxes the user cannot see may still be checked, by the defaults of a new template or by a
    // loaded text. They are cleared in a copy, so the stored text does not show them; captions are
    // kept and the caller's boxes do not change.
    ScreenTemplateItems out = boxes;
    for (int i = 0; i < ScreenTemplateItemCount; ++i)
        if (!view.boxShown[size_t(i)])
            out[size_t(i)].shown = false;
    return out;
}

QString ScreenOptionsText(const ScreenTemplateItems& boxes, const ScreenOptionsView& view)
{
    return ScreenTemplateText(StoredBoxes(boxes, view));
}

int RefusedCaptionItem(const ScreenTemplateItems& boxes, int codePage)
{
    // Looks at every item, offered or not, and returns the first whose caption cannot be kept, or
    // -1. A line break would split the item's line in the stored text, and a character outside the
    // code page could not be written to the file.
    for (int i = 0; i < ScreenTemplateItemCount; ++i) {
        const QString& caption = boxes[size_t(i)].caption;
        if (caption.contains(QLatin1Char(',')) || caption.contains(QLatin1Char('\r'))
            || caption.contains(QLatin1Char('\n')) || !TextToCodePage(caption, codePage))
            return i;
    }
    return -1;
}

QString CaptionRefusal(const ScreenTemplateItems& boxes, const ScreenOptionsView& view, int codePage)
{
    const int item = RefusedCaptionItem(boxes, codePage);
    if (item < 0)
        return QString();
    const QString& caption = boxes[size_t(item)].caption;
    // The tests follow those of RefusedCaptionItem, so a caption that gets past the comma and the
    // line breaks was refused for its characters. A new reason added there needs its own message
    // here.
    if (caption.contains(QLatin1Char(',')))
        return QStringLiteral("The caption of %1 holds a \",\", which a screen template cannot keep.")
            .arg(itemName(view, item));
    if (caption.contains(QLatin1Char('\r')) || caption.contains(QLatin1Char('\n')))
        return QStringLiteral("The caption of %1 holds a line break, which a screen template cannot keep.")
            .arg(itemName(view, item));
    qsizetype at = -1;
    TextToCodePage(caption, codePage, &at);
    // A character beyond U+FFFF takes two QChars, so both halves are quoted; one alone would not
    // be readable. Without a position the quotes stay empty.
    const QString character = at < 0 ? QString() : caption.mid(at, caption.at(at).isHighSurrogate() ? 2 : 1);
    return QStringLiteral("The caption of %1 holds \"%2\", which code page %3 lacks.")
        .arg(itemName(view, item), character)
        .arg(codePage);
}

ScreenOptionsSaveResult SaveScreenOptions(Connection& db, ScreenOptionsRow& row, const QString& typedName,
                                          const QString& kind, const ScreenTemplateItems& boxes,
                                          const ScreenOptionsView& view, const QString& templPath)
{
    ScreenOptionsSaveResult result;
    const QString name = TrimBlanks(typedName);
    // Refusals come back in the result, and all of them are decided before anything is written.
    // File and database failures raise AppError instead.
    if (name.isEmpty()) {
        result.refusal = ScreenOptionsRefusal::EmptyName;
        result.message = QString::fromLatin1(EmptyTemplateNameMessage);
        return result;
    }
    // Any other row of that name, of any kind, as the database compares names.
    auto same = QueryOrThrow(db, QStringLiteral("select PKey from Template where TemplateName = ?"), {name});
    // A stored template may keep its own name: saving row 4 passes when the name is found on row 4
    // alone and is refused when row 9 has it too. For a new row, a single match is enough.
    for (; !same->eof(); same->moveNext())
        if (row.isNew || ToLong(same->value(0)) != row.key) {
            result.refusal = ScreenOptionsRefusal::NameInUse;
            result.message = QString::fromLatin1(TemplateNameInUseMessage);
            return result;
        }
    const int page = AnsiCodePage();
    const QString refusal = CaptionRefusal(boxes, view, page);
    if (!refusal.isEmpty()) {
        result.refusal = ScreenOptionsRefusal::Caption;
        result.message = refusal;
        // Gives the caller the number of the item whose caption was refused.
        result.item = RefusedCaptionItem(boxes, page);
        return result;
    }

    const QString text = ScreenOptionsText(boxes, view);
    QString error;
    // The file is written before the database, so a path that cannot be written stops the save
    // with the stored row as it was.
    if (!WriteScreenFile(templPath, TemplTextFileBytes(text), &error))
        throw AppError(75, error);

    if (row.isNew) {
        // The print text copied at loading is stored with the new row. The update below leaves
        // TemplatePrint out, so saving the screen does not touch the print layout of a stored
        // template.
        const QVariant key = db.insertReturningKey(
            QStringLiteral("insert into Template (FormName, TemplateName, TemplateScreen, TemplatePrint, Inactive) "
                           "values (?, ?, ?, ?, ?)"),
            {kind, name, text, row.print, false}, QStringLiteral("PKey"));
        if (!key.isValid() || ToLong(key) <= 0)
            ThrowFirstError(&db, QStringLiteral("The template could not be stored."));
        // From now on the row counts as stored, so the next save with it updates this key and does
        // not insert a second template.
        row.key = ToLong(key);
        row.isNew = false;
    } else {
        int changed = 0;
        if (!db.execute(QStringLiteral("update Template set FormName = ?, TemplateName = ?, TemplateScreen = ? "
                                       "where PKey = ?"),
                        {kind, name, text, qlonglong(row.key)}, &changed))
            ThrowFirstError(&db, QStringLiteral("The template could not be stored."));
        // The statement can succeed without finding its row; that is reported as a missing
        // template and not taken for a save.
        if (changed == 0)
            throw AppError(3021, QString::fromLatin1(MissingTemplateMessage));
    }
    // Reached only after the database accepted the change, so after an error the row still has its
    // former name and text.
    row.formName = kind;
    row.name = name;
    row.screen = text;
    return result;
}

QByteArray TemplTextFileBytes(const QString& screenText)
{
    QString out;
    // Each line becomes a piece of a Basic string expression: abc is written as "abc" & vbCrLf & _
    // on a line of its own.
    for (const QString& line : textLines(screenText))
        out += QLatin1Char('"') + line + QStringLiteral("\" & vbCrLf & _") + LineEnd;
    return AnsiBytes(out);
}

QByteArray ScreenTemplateFileBytes(const QString& screenText)
{
    QString out;
    // Plain quoted lines, the form ReadScreenTemplateFile takes apart again.
    for (const QString& line : textLines(screenText))
        out += QLatin1Char('"') + line + QLatin1Char('"') + LineEnd;
    return AnsiBytes(out);
}

bool WriteScreenFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QString why;
    if (ReplaceFileWith(path, bytes, &why))
        return true;
    if (error)
        *error = QStringLiteral("The file cannot be written: %1.").arg(why);
    return false;
}

std::optional<QString> ReadScreenTemplateFile(const QString& path, QString* error)
{
    const auto fail = [&](const QString& why) -> std::optional<QString> {
        if (error)
            *error = QStringLiteral("The file \"%1\" cannot be read: %2.").arg(path, why);
        return std::nullopt;
    };
    QString why;
    const std::optional<QByteArray> bytes = ReadWholeFile(path, MaxTextFileBytes, &why);
    if (!bytes)
        return fail(why);
    QString text;
    // Lines end in CR LF as written here; a lone LF or CR ends one too.
    QString all = AnsiText(*bytes);
    // The CR LF pair is replaced first so that it counts as one line end; lone CRs follow.
    all.replace(LineEnd, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (QString line : all.split(QLatin1Char('\n'))) {
        // Lines of three characters or fewer are passed over, which covers empty lines and an
        // empty pair of quotes.
        if (line.size() <= 3)
            continue;
        // Drops the first and the last character, so a quoted line must end with its closing
        // quote: the six characters of "abcd" become abcd. Lines without an opening quote are
        // taken whole.
        if (line.startsWith(QLatin1Char('"')))
            line = line.mid(1, line.size() - 2);
        // The line end goes in front, so the text starts with one; textLines skips the empty piece
        // this leaves. A file without usable lines gives an empty text, while no value at all
        // means the read failed.
        text += LineEnd + line;
    }
    return text;
}
