#include "printing/render/printtemplate.h"
#include "core/appstate.h"
#include "support/localescope.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const QString kData = QStringLiteral(STOCKLANE_TEST_DATA "/templates/");

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The template files of the fixture are in Windows-1251 (the page of a Cyrillic user font).
class CharsetScope {
public:
    explicit CharsetScope(long charset) : old_(MainCharset) { MainCharset = charset; }
    ~CharsetScope() { MainCharset = old_; }

private:
    long old_;
};

// The fixture template in its table form: a comma and a line break in a caption, a typed "~", a
// leading double quote, Cyrillic texts, commas in the picture path and in free tags, and every
// element kind. fixture.dtm is its file form.
QString fixture()
{
    return QString::fromUtf8(readFile(kData + "fixture.txt"));
}

} // namespace

TEST(PrintTemplateReading, RecordsByTheOneRuleOfEveryReader)
{
    const PrintTemplate t = ParsePrintTemplate(
        "\r\nab\r\n"                                       // three characters or fewer
        "\"document\",\"\"\r\n"                            // quoted fields lose their quotes
        "main,head,3252,9864,-2147483634,\r\n"
        "main,side,100,100,0,\r\n"                         // no such band
        "picHead,frame,1,0,0,10,10\r\n"                    // no such kind
        "xyz,label,1,0,0,10,10\r\n"                        // no such band element
        "\"picHead\",\"label\",4,10,20,30,40,0,0,\"bold\",\"norm\",\"Arial\",9,\"A\",\"\",1,\"data\"\r\n" // 17 fields
        "picItem,barcode,1,0,0,720,1956,0,Arial,8,norm,norm,underline,norm,dBarCode,EAN13,R1,51,123,Code\r\n"
        "picFooter,line,1,1,2,3,4,5,6,7,8,1,2,255,tag,with,commas\r\n"
        "picHead,image,1,0,0,10,10,C:\\pictures,new\\Logo.jpg\r\n");
    EXPECT_TRUE(t.hasDocumentRecord);
    EXPECT_EQ(t.documentKind, "");
    ASSERT_EQ(t.bandRecords.size(), 1);
    EXPECT_EQ(t.band(TemplateBand::Head).height, 3252);
    EXPECT_EQ(t.band(TemplateBand::Head).width, 9864);
    ASSERT_EQ(t.elements.size(), 4);

    const TemplateElement& label = t.elements[0];
    EXPECT_EQ(label.kind, ElementKind::Label);
    EXPECT_EQ(label.fault, "");
    EXPECT_EQ(label.number, 4);
    EXPECT_EQ(QList<int>({label.top, label.left, label.height, label.width}), QList<int>({10, 20, 30, 40}));
    EXPECT_TRUE(label.bold);
    EXPECT_EQ(label.fontSize, 9);
    EXPECT_EQ(label.text, "A");
    EXPECT_EQ(label.alignment, 1);
    EXPECT_FALSE(label.underline);
    EXPECT_EQ(label.charset, 0);

    const TemplateElement& code = t.elements[1];
    EXPECT_EQ(code.fault, "");
    EXPECT_TRUE(code.underline);
    EXPECT_FALSE(code.strikethrough);
    EXPECT_EQ(code.barcodeType, "EAN13");
    EXPECT_EQ(code.hideText, "R1");
    EXPECT_EQ(code.orientation, 51);
    EXPECT_EQ(code.constant, "123");
    EXPECT_EQ(code.displayName, "Code");
    EXPECT_EQ(code.charset, 0);

    EXPECT_EQ(t.elements[2].tag, "tag,with,commas");
    EXPECT_EQ(t.elements[2].borderColor, 255);
    EXPECT_EQ(t.elements[3].picturePath, "C:\\pictures,new\\Logo.jpg");
}

// A record shorter than the preview needs, or text where a number is read, leaves the property
// at its default and notes why for the preview; optional trailing fields are not needed.
TEST(PrintTemplateReading, ShortAndNonNumericRecordsKeepDefaultsAndNoteAFault)
{
    const struct {
        const char* line;
        const char* fault; // part of the note; "" for none
    } cases[] = {
        {"picHead,label,1,10,20,30,40,0,0,norm,norm,Arial,8,A,,0,data", ""},
        {"picHead,label,1,10,20,30,40,0,0,norm,norm,Arial,8,A", "field 16 is missing"},
        {"picHead,field,1,10,20,30,40,0,0,norm,norm,Arial,8,A,aX,0", "field 17 is missing"},
        {"picHead,label,1,abc,20,30,40,0,0,norm,norm,Arial,8,A,,0,data", "\"abc\" (field 4) is not a number"},
        {"picHead,label,1,10,20,30,40,0,0,norm,norm,Arial,8,A,,0,data,norm,x", "\"x\" (field 19) is not a number"},
        {"picHead,image,1,10,20,30,40", "field 8 is missing"},
        {"picHead,barcode,1,0,0,720,1956,0,Arial,8,norm,norm,norm,norm,,Code39,,50,1205", ""},
        {"picHead,barcode,1,0,0,720,1956,0,Arial,8,norm,norm,norm,norm,,Code39,,50", "field 19 is missing"},
        {"picHead,shape,1,0,0,10,10,x,x,0,4,x,3", ""}, // what the preview does not read may be anything
        {"picHead,line,1,0,0,x,x,1,2,3,4,x,2,0", ""},
        {"picHead,line,1,0,0,0,0,1,2,3,4,1,two,0", "\"two\" (field 13) is not a number"},
        {"picHead,shape,1,0,0,10,10,0,0,0,4,1,99999999999", "out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const PrintTemplate t = ParsePrintTemplate(QString::fromLatin1(c.line) + "\r\n");
        ASSERT_EQ(t.elements.size(), 1);
        const QString fault = t.elements[0].fault;
        if (*c.fault) {
            EXPECT_TRUE(fault.startsWith("Line 1 of the print template: ")) << fault.toStdString();
            EXPECT_TRUE(fault.contains(QLatin1String(c.fault))) << fault.toStdString();
        } else {
            EXPECT_EQ(fault, "");
        }
    }
    const PrintTemplate t = ParsePrintTemplate("picHead,label,1,abc,20,30,40,0,0,norm,norm,Arial,8,A\r\n");
    EXPECT_EQ(t.elements[0].top, 0); // the default
    EXPECT_EQ(t.elements[0].left, 20);
    EXPECT_EQ(t.elements[0].text, "A");

    // The band record: the preview needs the height, and the head band's width.
    EXPECT_NE(ParsePrintTemplate("main,head,100\r\n").bandRecords[0].fault, "");
    EXPECT_EQ(ParsePrintTemplate("main,item,100\r\n").bandRecords[0].fault, "");
}

TEST(PrintTemplateReading, NumbersWithAPointInAnyLocaleHalvesToEven)
{
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    const PrintTemplate t =
        ParsePrintTemplate("picHead,label,1,12.5,13.5,-2.5,7.49,0,0,norm,norm,Arial,7.8,A,,0,data\r\n");
    const TemplateElement& e = t.elements[0];
    EXPECT_EQ(e.fault, "");
    EXPECT_EQ(QList<int>({e.top, e.left, e.height, e.width}), QList<int>({12, 14, -2, 7}));
    EXPECT_FLOAT_EQ(e.fontSize, 7.8f);
}

// The label-kind check stops at a document record naming another kind; what came before stays.
TEST(PrintTemplateReading, LabelKindCheckInTextOrder)
{
    const QString text = "picFooter,field,1,0,0,10,10,0,0,norm,norm,Arial,8,A,aX,0,\r\n"
                         "document,Product\r\n"
                         "picFooter,field,2,0,0,10,10,0,0,norm,norm,Arial,8,B,aY,0,\r\n";
    const PrintTemplate refused = ParsePrintTemplate(text, "CustomerLabel");
    EXPECT_TRUE(refused.notLabelTemplate);
    ASSERT_EQ(refused.elements.size(), 1);
    EXPECT_EQ(refused.elements[0].code, "aX");

    const PrintTemplate accepted = ParsePrintTemplate(text, "Product");
    EXPECT_FALSE(accepted.notLabelTemplate);
    EXPECT_EQ(accepted.elements.size(), 2);
    EXPECT_FALSE(ParsePrintTemplate("document,\r\n", QString()).notLabelTemplate); // documents compare nothing
    EXPECT_TRUE(ParsePrintTemplate("document,\r\n", "VendorLabel").notLabelTemplate);
    EXPECT_FALSE(ParsePrintTemplate("picFooter,field,1,0,0,10,10\r\n", "VendorLabel").notLabelTemplate);
}

TEST(PrintTemplateWriting, TableFormReadsBackUnchanged)
{
    ASSERT_TRUE(fixture().startsWith("document,\r\n"));
    const PrintTemplate t = ParsePrintTemplate(fixture());
    ASSERT_EQ(t.elements.size(), 9);
    for (const TemplateElement& e : t.elements)
        EXPECT_EQ(e.fault, "") << e.line;
    EXPECT_EQ(t.elements[0].text, QString::fromUtf8("Счёт, итог\r\nвторая строка"));
    EXPECT_EQ(t.elements[1].text, "\"quoted\" caption");
    EXPECT_EQ(t.elements[2].text, "5,6 typed");
    EXPECT_EQ(t.elements[2].code, "kept tag");
    EXPECT_EQ(t.elements[5].picturePath, "/home/me/logos, 2024/Logo.png");
    EXPECT_EQ(t.band(TemplateBand::Footer).tag, "tag, with a comma");
    EXPECT_EQ(PrintTemplateText(t), fixture());
}

// Writers refuse, naming the element, what would not read back; they write nothing then.
TEST(PrintTemplateWriting, RefusesValuesThatCannotComeBack)
{
    const auto refusal = [](const std::function<void(TemplateElement&)>& change, ElementKind kind) {
        PrintTemplate t = ParsePrintTemplate(fixture());
        for (TemplateElement& e : t.elements)
            if (e.kind == kind) {
                change(e);
                break;
            }
        QString error;
        const auto text = PrintTemplateText(t, &error);
        EXPECT_FALSE(text.has_value());
        QString fileError;
        EXPECT_FALSE(PrintTemplateFileBytes(t, 1251, &fileError).has_value());
        EXPECT_EQ(fileError, error);
        return error;
    };
    EXPECT_EQ(refusal([](TemplateElement& e) { e.fontName = "Arial, bold"; }, ElementKind::Label),
              "Label 1 of the head band: its font name holds a comma, which a print template cannot keep.");
    EXPECT_EQ(refusal([](TemplateElement& e) { e.code = "aX\n"; }, ElementKind::Field),
              "Field 1 of the head band: its field code holds a line break, which a print template cannot keep.");
    EXPECT_EQ(refusal([](TemplateElement& e) { e.constant = "1,2"; }, ElementKind::Barcode),
              "Barcode 1 of the footer band: its constant code holds a comma, which a print template cannot keep.");
    EXPECT_EQ(refusal([](TemplateElement& e) { e.picturePath = "a\rb"; }, ElementKind::Image),
              "Image 1 of the head band: its picture path holds a line break, which a print template cannot keep.");
    EXPECT_EQ(refusal([](TemplateElement& e) { e.format = "Long,Date"; }, ElementKind::Field),
              "Field 1 of the head band: its format holds a comma, which a print template cannot keep.");

    // Commas and breaks in captions are encoded, commas in last fields read back.
    PrintTemplate t = ParsePrintTemplate(fixture());
    t.elements[0].text = "a,\r\nb";
    t.elements[5].picturePath = "x,y,z";
    const PrintTemplate back = ParsePrintTemplate(*PrintTemplateText(t));
    EXPECT_EQ(back.elements[0].text, "a,\r\nb");
    EXPECT_EQ(back.elements[5].picturePath, "x,y,z");
}

// The fixture's table form and its ".dtm" file convert into each other byte for byte; the
// broken bar is byte A6 and the Cyrillic texts are in Windows-1251.
TEST(PrintTemplateFile, TableFormAndFileConvertByteForByte)
{
    CharsetScope cyrillic(204);
    const QByteArray file = readFile(kData + "fixture.dtm");
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(PrintTemplateFileBytes(ParsePrintTemplate(fixture()), 1251), file);
    EXPECT_TRUE(file.contains("\"\xD1\xF7\xB8\xF2~ \xE8\xF2\xEE\xE3\xA6")); // Счёт~ итог¦
    EXPECT_TRUE(file.startsWith("\"document\",\"\"\r\n\"main\",\"head\",1200,9000,-2147483634,\"\"\r\n"));

    PrintTemplate read;
    QString error;
    ASSERT_TRUE(ReadPrintTemplateFile(kData + "fixture.dtm", read, &error)) << error.toStdString();
    EXPECT_EQ(PrintTemplateText(read), fixture());

    QTemporaryDir dir;
    const QString path = dir.filePath("copy.dtm");
    ASSERT_TRUE(WritePrintTemplateFile(path, read, &error)) << error.toStdString();
    EXPECT_EQ(readFile(path), file);
}

TEST(PrintTemplateFile, FailuresLeaveTheModelAndTheFileAlone)
{
    QTemporaryDir dir;
    PrintTemplate model = ParsePrintTemplate(fixture());
    const PrintTemplate before = model;
    QString error;

    EXPECT_FALSE(ReadPrintTemplateFile(dir.filePath("none.dtm"), model, &error));
    EXPECT_EQ(error, QString("The template file \"%1\" cannot be read: it does not exist.").arg(dir.filePath("none.dtm")));
    EXPECT_FALSE(ReadPrintTemplateFile(dir.path(), model, &error));
    EXPECT_TRUE(error.endsWith("it is not a regular file.")) << error.toStdString();
    const QString fifo = dir.filePath("pipe.dtm");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(ReadPrintTemplateFile(fifo, model, &error)); // returns at once
    EXPECT_TRUE(error.endsWith("it is not a regular file.")) << error.toStdString();
    // A sparse file of 2 GB: refused by its size at once, not read.
    const QString huge = dir.filePath("huge.dtm");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(2) << 30));
    }
    EXPECT_FALSE(ReadPrintTemplateFile(huge, model, &error));
    EXPECT_EQ(error, QString("The template file \"%1\" cannot be read: it holds 2048 MB, more than the 8 MB such a file "
                             "can hold.")
                         .arg(huge));
    {
        CharsetScope cyrillic(204);
        EXPECT_FALSE(ReadPrintTemplateFile(kData + "undecodable.dtm", model, &error));
        EXPECT_TRUE(error.endsWith("it holds bytes that are no text in code page 1251.")) << error.toStdString();
    }
    EXPECT_EQ(PrintTemplateText(model), PrintTemplateText(before));

    // Western pages lack the Cyrillic captions: nothing is written, an old file stays.
    const QString path = dir.filePath("old.dtm");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    CharsetScope western(0);
    EXPECT_FALSE(WritePrintTemplateFile(path, model, &error));
    EXPECT_EQ(error, QString::fromUtf8("Label 1 of the head band: its text holds \"С\", which code page 1252 lacks."));
    EXPECT_EQ(readFile(path), "old");
    EXPECT_FALSE(WritePrintTemplateFile(dir.filePath("new.dtm"), model, &error));
    EXPECT_FALSE(QFile::exists(dir.filePath("new.dtm")));
}
