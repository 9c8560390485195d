/*
 * Puts the file dialogs, questions and rights check in front of a list's export and import. Export
 * runs to its end here, up to the written file; append and update only yield a path, and the
 * import is left to the window opened with ImportMembers. The three dialog functions fill the same
 * CommonDlg, so each sets its title, filter, folder, name, extension and flags anew, or values
 * from the last use would carry over.
 */
#include "listfilecommands.h"

#include "core/appstate.h"
#include "core/base/apperror.h"
#include "core/base/inifile.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"
#include "core/data/connection.h"
#include "core/data/dberrors.h"
#include "core/data/recordset.h"
#include "core/settings.h"
#include "core/shareddb.h"
#include "core/ui/commondlg.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/openers.h"
#include "core/userrights.h"
#include "interop/csvwriter.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>

namespace {

// The values add up as 4 + 32 + 256. The second button, No, is the default, so a bare Enter
// neither replaces a file nor appends records.
constexpr int QuestionStyle = Vb::YesNo | Vb::Question | Vb::DefaultButton2; // 292

void failure(const QString& text)
{
    // The cursor goes back first, so that the message is not shown under the hourglass. Qt ignores
    // the call when no override cursor is set, so a failure before the hourglass may come here
    // too.
    QApplication::restoreOverrideCursor();
    QApplication::beep();
    MsgBox(text, Vb::OKOnly, QStringLiteral("Error Message"));
}

} // namespace

CommonDlg& ListFileDialog()
{
    if (MainForm)
        if (auto* d = MainForm->findChild<CommonDlg*>(QStringLiteral("dlgCommonDialog")))
            return *d;
    static CommonDlg* own = new CommonDlg(nullptr);
    // The main window may have been made or replaced since the last call, so the owner is set each
    // time; the dialog itself is made once and kept.
    own->hOwner = MainForm;
    return *own;
}

bool ExportListCsv(const QString& kind, const QString& sql)
{
    try {
        CommonDlg& dlg = ListFileDialog();
        dlg.DialogTitle = QStringLiteral("Save Table '") + kind + QStringLiteral("' As .csv file");
        dlg.CancelError = false;
        dlg.Filter = QStringLiteral("Excel Files (*.csv)|*.csv");
        dlg.InitialDir = ProgramFolder();
        dlg.FileName = kind + QStringLiteral("List");
        dlg.DefaultExt = QStringLiteral("csv");
        dlg.FLAGS = 0;
        if (!dlg.ShowSave() || dlg.FileName.isEmpty())
            return false;
        const QString path = dlg.FileName;
        if (QFileInfo::exists(path)
            && MsgBox(QStringLiteral("Are you sure you want to replace existing file?"), QuestionStyle,
                      QStringLiteral("Save"), 1000)
                   != Vb::Yes)
            return false;

        // Set only after the last question, so that the user does not answer under an hourglass.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Connection& db = SharedDb();
        Recordset rs;
        if (!rs.open(sql, db, CursorType::Static, LockType::ReadOnly))
            ThrowFirstError(&db, QStringLiteral("The list could not be read."));
        QString error;
        if (!WriteRecordsetCsv(path, rs, &error)) {
            failure(error);
            return false;
        }
        QApplication::restoreOverrideCursor();
        return true;
    } catch (const AppError& e) {
        failure(e.description());
    }
    return false;
}

std::optional<QString> ChooseAppendFile(const QString& kind)
{
    CommonDlg& dlg = ListFileDialog();
    dlg.DialogTitle = QStringLiteral("Import Table '") + kind + QStringLiteral("' from .csv file");
    dlg.CancelError = false;
    dlg.Filter = QStringLiteral("Excel Files (*.csv)|*.csv|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    dlg.InitialDir = ProgramFolder();
    dlg.FileName = kind + QStringLiteral("List");
    dlg.DefaultExt.clear();
    dlg.FLAGS = 0;
    if (!dlg.ShowOpen() || dlg.FileName.isEmpty())
        return std::nullopt;
    // A name that does not exist raises no question and is returned as it is; the caller has to
    // cope with a missing file.
    const QString path = dlg.FileName;
    if (QFileInfo::exists(path)
        && MsgBox(QStringLiteral("Are you sure you want append records to the database?"), QuestionStyle,
                  QStringLiteral("Import"), 1000)
               != Vb::Yes)
        return std::nullopt;
    return path;
}

std::optional<QString> ChooseUpdateWorkbook(const QString& kind)
{
    const QString section = QStringLiteral("UpdateExcel") + kind;
    const QString last = ReadIniString(MainIniPath(), section, QStringLiteral("File"), QString());
    CommonDlg& dlg = ListFileDialog();
    dlg.DialogTitle = QStringLiteral("Update Table '") + kind + QStringLiteral("' from .xls file");
    dlg.CancelError = false;
    dlg.Filter = QStringLiteral(
        "Excel Files (*.xls;*.xlsx)|*.xls;*.xlsx|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    // With C:/Data/prices.xls remembered, the dialog starts in C:/Data and proposes that file.
    if (!last.isEmpty()) {
        dlg.InitialDir = QFileInfo(last).absolutePath();
        dlg.FileName = last;
    } else {
        dlg.InitialDir = ProgramFolder();
        dlg.FileName = kind + QStringLiteral("List");
    }
    dlg.DefaultExt.clear();
    dlg.FLAGS = 0;
    // Unlike in the append choice, a missing file counts as cancelled here, and the remembered one
    // is kept.
    if (!dlg.ShowOpen() || dlg.FileName.isEmpty() || !QFileInfo::exists(dlg.FileName))
        return std::nullopt;
    WriteIniString(MainIniPath(), section, QStringLiteral("File"), dlg.FileName);
    return dlg.FileName;
}

bool OpenImportWindow(const ImportMembers& m)
{
    // pbRegim names both the area whose right is checked and the kind preset for the window.
    if (!CheckAreaRight(m.pbRegim, RightAction::Create))
        return false;
    OpenRequest request;
    request.kind = OpenerKind::Import;
    auto set = [&request](const char* name, const QVariant& v) { request.presets.insert(QString::fromLatin1(name), v); };
    set(Preset::DocumentKind, m.pbRegim);
    set(Preset::ImportMode, qlonglong(m.pbUpdXls));
    set(Preset::ImportQuery, m.pbSQLstring);
    set(Preset::ImportSeek, m.pbSQLseek);
    set(Preset::ImportKeyField, m.pbKeyField);
    set(Preset::ImportFile, m.pbFileName);
    if (!m.caption.isEmpty())
        set(Preset::Caption, m.caption);
    OpenWindow(request);
    // True means the window was asked for, not that records were imported.
    return true;
}
