// The pieces every HTML page shares: font markup, the "Don't print" switches, the frame's code
// page, and the writer (code page bytes with references, private mail files).
#include "mail/htmlpage.h"
#include "mail/htmlpagewriter.h"

#include "core/ansicodepage.h"
#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/inifile.h"
#include "support/datafolder.h"
#include "support/filemodes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tests the shared building blocks of the pages against a settings file in a temporary folder:
// first the font markup and column switches read from it, then the frame, and last the bytes and
// files the writer produces. The helper set changes one key of the Invoice section and keeps the
// others, so switches add up in the course of a test. Members are initialized in the order of
// declaration, hence the folder must stand before the scope that uses its path. Tests that change
// MainCharset put it back themselves, as it is a global.
class HtmlSettings : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }
    void set(const QString& key, const QString& value)
    {
        IniFile f = IniFile::load(MainIniPath());
        ASSERT_TRUE(f.setValue(QStringLiteral("Invoice"), key, value));
        ASSERT_TRUE(f.save(MainIniPath()));
    }
    QTemporaryDir home;
    DataFolderScope scope{home.path()};
};

TEST_F(HtmlSettings, LabelFontHtmlWrapsTextInTheSectionsFont)
{
    // No key has been set yet, so this shows the defaults: Arial, size 4 and no styles.
    EXPECT_EQ(LabelFontHtml("x", 2, "Invoice"), "<FONT FACE=\"Arial\" SIZE= 4>x</FONT>") << "no settings file";
    const struct {
        const char* size;
        const char* expected;
    } sizes[] = {{"12", " 4"}, {"15", " 4"}, {"25", " 8"}, {"10", " 3"}, {"8", " 2"}, {"x", " 0"}, {"0", " 0"},
                 {"14.5pt", " 4"}, {"-10", "-3"}};
    // The expected sizes fit three tenths of the point size, with halves going to the even number:
    // 15 gives 4.5 and so 4, 25 gives 7.5 and so 8. The result is two characters wide, which is
    // why 4 has a blank before it and -3 has none. Text that is no number counts as 0.
    for (const auto& c : sizes) {
        set("Font3Size", c.size);
        EXPECT_EQ(LabelFontHtml("t", 3, "Invoice"), QString("<FONT FACE=\"Arial\" SIZE=%1>t</FONT>").arg(c.expected)) << c.size;
    }

    set("Font5Bold", "true");
    set("Font5Italic", "1");
    set("Font5Underline", "TRUE");
    set("Font5Strikethru", "-1");
    set("Font5Name", "Times \"New\" <Roman>");
    // The styles open in the order bold, italic, underline, strikethrough and close in reverse.
    // The font name is escaped as well as the text, since a quote in it would end the attribute.
    EXPECT_EQ(LabelFontHtml("a < b & \"c\" > d", 5, "Invoice"),
              "<B><I><U><S><FONT FACE=\"Times &quot;New&quot; &lt;Roman&gt;\" SIZE= 4>a &lt; b &amp; &quot;c&quot; &gt; d"
              "</FONT></S></U></I></B>");
    set("Font5Italic", "0");
    set("Font5Underline", "yes"); // neither True nor a number: off
    set("Font5Strikethru", "False");
    // Bold is the one style still on. An empty text keeps its markup, which the pages use for
    // cells without a value.
    EXPECT_EQ(LabelFontHtml("", 5, "Invoice"), "<B><FONT FACE=\"Times &quot;New&quot; &lt;Roman&gt;\" SIZE= 4></FONT></B>");
}

TEST_F(HtmlSettings, IsColumnHiddenMapsCodesToSwitches)
{
    set("Check2", "1");
    set("Check13", "1");
    // Codes are matched without regard to case or to blanks at the end. At this point just Check2
    // and Check13 are on, so a code that comes out hidden must depend on one of them.
    const struct {
        const char* code;
        bool hidden;
    } cases[] = {{"Ext", true}, {"ext ", true}, {"BALANCEDUE", true}, {"TAX1", true}, {"TAX", false},
                 {"unknown", false}, {"CODE", false}, {"TAX2", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsColumnHidden("Invoice", c.code), c.hidden) << c.code;

    set("Check1", "1");
    // The same code was visible a moment ago, when Check1 was not set.
    EXPECT_TRUE(IsColumnHidden("Invoice", "unknown")) << "an unknown code follows Check1";
    set("Check2", "2");
    // Stricter than the font styles, where -1 and the word true also count as on.
    EXPECT_FALSE(IsColumnHidden("Invoice", "Ext")) << "only the number 1 hides";
    set("Check2", "one");
    EXPECT_FALSE(IsColumnHidden("Invoice", "Ext"));
}

TEST(HtmlFrame, MetaLineNamesThePagesCodePage)
{
    // The checks below do not leave the function when they fail, so the restoring line is reached
    // in that case too.
    const long saved = MainCharset;
    const struct {
        long charset;
        int page;
    } cases[] = {{204, 1251}, {0, 1252}, {128, 1252}, {238, 1250}, {1, 1252}};
    // Character sets 128 and 1 show the fallback: they give 1252, just as 0 does.
    for (const auto& c : cases) {
        MainCharset = c.charset;
        EXPECT_EQ(AnsiCodePage(), c.page) << c.charset;
        EXPECT_TRUE(HtmlPageStart(AnsiCodePage()).contains(QString("charset=windows-%1\" http-equiv=Content-Type><body>\r\n").arg(c.page)));
    }
    MainCharset = saved;
    EXPECT_EQ(HtmlPageStart(1252), "<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n"
                                   "<META content=\"text/html; charset=windows-1252\" http-equiv=Content-Type><body>\r\n");
}

// The file decoded by the charset its META line names, with Python's codecs, and character
// references resolved as a browser does.
QString decodedByPython(const QString& path)
{
    // Without Python the returned text makes the caller's comparison fail with a readable reason;
    // the test is not skipped.
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        return "no python3";
    QProcess p;
    // The path goes in as an argument of its own, so no quoting is needed. The file is read as
    // bytes, because its encoding becomes known only from the charset found inside it.
    p.start(python, {"-c",
                     "import sys, re, html\n"
                     "data = open(sys.argv[1], 'rb').read()\n"
                     "cs = re.search(rb'charset=([A-Za-z0-9-]+)', data).group(1).decode()\n"
                     "sys.stdout.buffer.write(html.unescape(data.decode(cs)).encode('utf-8'))\n",
                     path});
    // Waits for a minute at most; a timeout or a failing script gives its error output in place of
    // the page.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return "python3 failed: " + QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(HtmlSettings, PagesAreWrittenInTheirCodePageWithReferencesForTheRest)
{
    const long saved = MainCharset;
    // The text mixes Cyrillic, a Latin letter with diaeresis, a dash, a Japanese letter, a
    // character that takes two QChars, and a finished reference, so no single code page holds it
    // all.
    const QString body = QString::fromUtf8("Привет, Zoë — あ 𝄞 &amp;");
    const struct {
        long charset;
        const char* bytesOfBody;
    } cases[] = {
        {204, "\xcf\xf0\xe8\xe2\xe5\xf2, Zo&#235; \x97 &#12354; &#119070; &amp;"},
        {0, "&#1055;&#1088;&#1080;&#1074;&#1077;&#1090;, Zo\xeb \x97 &#12354; &#119070; &amp;"},
        {128, "&#1055;&#1088;&#1080;&#1074;&#1077;&#1090;, Zo\xeb \x97 &#12354; &#119070; &amp;"},
    };
    // With 1251 the Cyrillic letters are single bytes and the ë becomes reference 235; with 1252
    // it is the other way round. The clef takes two QChars but must give one reference, 119070.
    // The finished reference passes through unchanged, so the writer does not escape again.
    for (const auto& c : cases) {
        MainCharset = c.charset;
        const QString page = HtmlPageStart(AnsiCodePage()) + body + HtmlPageEnd();
        const QByteArray bytes = HtmlPageBytes(page);
        EXPECT_TRUE(bytes.contains(QByteArray(c.bytesOfBody))) << c.charset << " " << bytes.toStdString();
        // The page text ends with the closing html tag; the line end after it is added in the
        // conversion to bytes.
        EXPECT_TRUE(bytes.endsWith("</html>\r\n"));

        const QString path = home.filePath(QString("page%1.htm").arg(c.charset));
        WriteHtmlPage(page, path);
        // Reading the file back by the charset it names must give the same text for each character
        // set, with the ready-made reference resolved to a plain ampersand.
        EXPECT_TRUE(decodedByPython(path).contains(QString::fromUtf8("Привет, Zoë — あ 𝄞 &"))) << decodedByPython(path).toStdString();
    }
    MainCharset = saved;
}

TEST_F(HtmlSettings, MailFilesAreNewPrivateAndNeverFollowALink)
{
    const QString page = HtmlPageStart(1252) + "x" + HtmlPageEnd();
    const QString first = WriteMailHtmlPage(page, "Invoice");
    // The same page and kind once more: the second file must get a name of its own and leave the
    // first alone.
    const QString second = WriteMailHtmlPage(page, "Invoice");
    EXPECT_NE(first, second);
    for (const QString& path : {first, second}) {
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(home.path()).filePath("mail"));
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith("Invoice-")) << path.toStdString();
        EXPECT_TRUE(path.endsWith(".htm"));
        // Owner may read and write, nobody else has access; the folder's 700 below is the
        // counterpart for directories.
        EXPECT_EQ(ModeOf(path), "600");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), HtmlPageBytes(page));
    }
    EXPECT_EQ(ModeOf(MailFolder()), "700");

    // A kind cannot lead the file out of the folder.
    EXPECT_EQ(QFileInfo(WriteMailHtmlPage(page, "../x")).absolutePath(), MailFolder());

    // A "mail" link planted in the data folder is refused, and nothing lands where it points.
    QTemporaryDir other, elsewhere;
    // Moves the data folder for the rest of the test. It is declared after the directory, so it
    // ends before the directory is removed.
    DataFolderScope scope2(other.path());
    ASSERT_TRUE(QFile::link(elsewhere.path(), QDir(other.path()).filePath("mail")));
    EXPECT_THROW(WriteMailHtmlPage(page, "Invoice"), AppError);
    // Besides the exception, the target of the link is checked, since a file could have been
    // created before the error.
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(HtmlSettings, AnUnwritableFolderIsReportedAndNothingIsWritten)
{
    FileModesObeyed modes;
    const QString page = HtmlPageStart(1252) + "x" + HtmlPageEnd();
    // The folder is made before its write permission is taken away, so the writer finds it present
    // but cannot create a file in it.
    ASSERT_TRUE(QDir(home.path()).mkdir("mail"));
    QFile::setPermissions(home.filePath("mail"), QFile::ReadOwner | QFile::ExeOwner);
    try {
        WriteMailHtmlPage(page, "Invoice");
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        // The message has to name the folder, so that the user can tell which permission is wrong.
        EXPECT_TRUE(e.description().contains(home.filePath("mail"))) << e.description().toStdString();
    }
    // Write permission is given back because entries of a folder cannot be removed without it when
    // the temporary directory is cleaned up.
    QFile::setPermissions(home.filePath("mail"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A read-only data folder refuses a missing mail folder, and an export there.
    QTemporaryDir ro;
    DataFolderScope scope2(ro.path());
    // This time there is no mail folder, and the parent does not allow creating one.
    QFile::setPermissions(ro.path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_THROW(WriteMailHtmlPage(page, "Invoice"), AppError);
    EXPECT_THROW(WriteHtmlPage(page, ro.filePath("export.htm")), AppError);
    EXPECT_FALSE(QFile::exists(ro.filePath("export.htm")));
    // Must happen before ro goes out of scope and deletes itself.
    QFile::setPermissions(ro.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
