/*
 * Turns a finished page into the bytes of one code page and puts them into a file, either at a
 * given path or as a new one in the mail folder. HtmlPageBytes does the conversion; what the code
 * page lacks becomes a numeric reference, so no character is dropped. Both writers convert before
 * they touch the disk, so an unknown code page leaves files and folders as they were.
 */
#include "htmlpagewriter.h"

#include "core/ansicodepage.h"
#include "core/base/apperror.h"
#include "core/base/codepage.h"
#include "core/base/fileutils.h"
#include "core/base/programfolder.h"
#include "core/base/replacingfile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

QByteArray reference(char32_t code) { return "&#" + QByteArray::number(quint32(code)) + ';'; }

// Characters outside ASCII, one by one: their bytes, or their references.
void appendEach(QByteArray& out, const QString& run, int codePage)
{
    for (qsizetype i = 0; i < run.size(); ++i) {
        qsizetype len = 1;
        char32_t code = run[i].unicode();
        // A surrogate pair is one character and has to give one reference, that of its code point:
        // U+1F600 becomes 128512. A half without its partner is handled alone.
        if (run[i].isHighSurrogate() && i + 1 < run.size() && run[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(run[i], run[i + 1]);
            len = 2;
        }
        if (const std::optional<QByteArray> bytes = TextToCodePage(run.mid(i, len), codePage))
            out += *bytes;
        else
            out += reference(code);
        i += len - 1;
    }
}

} // namespace

QByteArray HtmlPageBytes(const QString& page, int codePage)
{
    if (!IsKnownCodePage(codePage))
        throw AppError(5, QStringLiteral("The code page %1 is not known.").arg(codePage));
    const QString text = page + QStringLiteral("\r\n");
    QByteArray out;
    out.reserve(text.size());
    qsizetype i = 0;
    // Each turn takes one ASCII run and then one run of other characters, so it always moves
    // forward. The ASCII run is copied unconverted, which relies on the code page keeping ASCII at
    // its usual values.
    while (i < text.size()) {
        qsizetype j = i;
        while (j < text.size() && text[j].unicode() < 128)
            ++j;
        out += QStringView(text).mid(i, j - i).toLatin1();
        i = j;
        while (j < text.size() && text[j].unicode() >= 128)
            ++j;
        if (j > i) {
            // A run the page holds whole goes in one piece; else character by character.
            const QString run = text.mid(i, j - i);
            // In code page 1252, U+00E9 followed by U+65E5 fails as a run; appendEach then writes
            // the byte E9 and the reference 26085.
            if (const std::optional<QByteArray> bytes = TextToCodePage(run, codePage))
                out += *bytes;
            else
                appendEach(out, run, codePage);
            i = j;
        }
    }
    return out;
}

QByteArray HtmlPageBytes(const QString& page) { return HtmlPageBytes(page, AnsiCodePage()); }

void WriteHtmlPage(const QString& page, const QString& path)
{
    const QByteArray bytes = HtmlPageBytes(page);
    QString why;
    if (!ReplaceFileWith(path, bytes, &why))
        throw AppError(75, QStringLiteral("The file could not be written: %1").arg(why));
}

QString MailFolder() { return ProgramPath(QStringLiteral("mail")); }

QString WriteMailHtmlPage(const QString& page, const QString& kind)
{
    const QByteArray bytes = HtmlPageBytes(page);
    const QString folder = MailFolder();
    // isDir() below is also true for a link to a folder, so links need a test of their own, made
    // before the folder's permissions are changed.
    if (QFileInfo(folder).isSymLink())
        throw AppError(75, QStringLiteral("The mail folder %1 is a link; no mail file is written through it.").arg(folder));
    QString why;
    if (!MakePrivateFolder(folder, &why))
        throw AppError(75, QStringLiteral("The mail folder %1 could not be made: %2").arg(folder, why));
    if (!QFileInfo(folder).isDir())
        throw AppError(75, QStringLiteral("The mail folder %1 is not a folder.").arg(folder));
    // Others lose what they were given; what the owner has stays (a read-only folder refuses).
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Masking only takes rights away: 0750 becomes 0700, while 0500 stays as it is.
    QFile::setPermissions(folder, QFile::permissions(folder) & owner);

    QString name;
    // Path separators become underscores like other signs, so the kind cannot lead out of the
    // folder: "A/B 1" gives "A_B_1".
    for (const QChar c : kind)
        name += c.isLetterOrNumber() && c.unicode() < 128 ? c : QLatin1Char('_');
    if (name.isEmpty())
        name = QStringLiteral("page");
    QTemporaryFile file(folder + QLatin1Char('/') + name + QStringLiteral("-XXXXXX.htm"));
    // The file must outlive this object, so the failure branch below has to remove it itself.
    file.setAutoRemove(false);
    if (!file.open())
        throw AppError(75, QStringLiteral("No mail file could be made in %1: %2").arg(folder, file.errorString()));
    const QString path = file.fileName();
    // flush() is checked too, because write() may only fill the buffer and a full disk then shows
    // up here.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // Read before close(), which resets the error string.
        const QString error = file.errorString();
        file.close();
        QFile::remove(path);
        throw AppError(75, QStringLiteral("The mail file %1 could not be written: %2").arg(path, error));
    }
    file.close();
    return path;
}
