// The program's one place of wiring: every hook, opener and pane factory that lets a lower
// library reach a higher one. The program's entry calls it before Main; window tests that start
// the program's own way call it too, so they meet the windows a user meets.
#include "app/wiring.h"

#include "core/base/fileutils.h"
#include "core/base/presenter.h"
#include "core/base/programfolder.h"
#include "core/connect.h"
#include "core/connecthooks.h"
#include "core/data/sourcedatabase.h"
#include "core/defaulttemplates.h"
#include "core/lookups.h"
#include "core/ui/applyuserrights.h"
#include "core/ui/logindialogs.h"
#include "core/ui/mainwindowinterface.h"
#include "core/ui/missingitem.h"
#include "core/ui/openers.h"
#include "core/ui/startup.h"
#include "core/ui/widgetpresenter.h"
#include "database/backup.h"
#include "database/schemacatalog.h"
#include "database/templatefiles.h"
#include "database/ui/commandsteps.h"
#include "database/ui/databasecommands.h"
#include "database/ui/dbselect.h"
#include "database/versioncheck.h"
#include "designer/ui/opentemplatedesigner.h"
#include "fixedprint/ui/printoptionsdialog.h"
#include "interop/jetsource.h"
#include "interop/ui/frmimport.h"
#include "interop/ui/olddatabasecommands.h"
#include "interop/ui/siblingimportcommand.h"
#include "lists/ui/customerlist1.h"
#include "lists/ui/invoicelist1.h"
#include "mail/ui/emaildocument.h"
#include "mail/ui/htmlexportopener.h"
#include "mail/ui/openmailwindow.h"
#include "masters/ui/company.h"
#include "masters/ui/custdet.h"
#include "masters/ui/customdata.h"
#include "masters/ui/lookupeditor.h"
#include "masters/ui/produdet.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/panefactory.h"
#include "printing/defaulttemplatetexts.h"
#include "printing/ui/openpreview.h"
#include "fixedprint/ui/openfixedpreview.h"
#include "reports/ui/reportlistdin.h"
#include "sales/ui/frmscreenoptions.h"
#include "sales/ui/invoice.h"
#include "stock/ui/invoiceo.h"
#include "stock/ui/receiver.h"

#include <QStringList>

void InstallProgram()
{
    // The data layer's schema information, and the files new databases are made from.
    InstallSchemaInfo();
    QStringList errors;
    WriteMissingTemplateFiles(&errors);
    // A data folder that cannot be written is told once, by the step that needs it.
    if (!errors.isEmpty() && ProgramFolderWritable())
        ShowErrorBox(errors.join("\n"));
    // What a backup or restore killed midway left in the data folder's work folder.
    RemoveInterruptedWork(CommandWorkRoot());

    // The steps of a connect, and the questions of the session's routines.
    SetVersionCheck([](Connection& connection, long kind) { return CheckDatabaseVersion(connection, kind); });
    SetAdminLogin(&ShowAdminLogin);
    SetCaptionHook(&SetMainWindowCaption);
    SetDatabaseOpenedHook([] { ApplyUserRights(MainForm); });
    SetServerLoginOffer(&OfferServerLogin);
    SetMissingItemQuestion(&AskMissingItem);
    // A refusal of the server told in an error box says what mends it.
    SetErrorTextTeller(&ToldErrorText);
    // Import sources: Access (Jet) files are read by the interop library.
    SetJetSourceReader(&OpenJetSource);
    // The built-in templates a kind's first template combo stores.
    SetDefaultTemplateSource({&DefaultPrintTemplateText, &DefaultScreenTemplateText});

    // Windows of the upper libraries that lower ones open by kind.
    SetOpener(OpenerKind::MailWindow, &OpenMailWindowFor);
    SetOpener(OpenerKind::Import, &OpenImportWindowFor);
    SetOpener(OpenerKind::HtmlExport, &ExportHtmlFor);
    SetOpener(OpenerKind::EmailDocument, &EmailDocumentFor);
    SetOpener(OpenerKind::TemplateDesigner, &OpenTemplateDesigner);
    SetOpener(OpenerKind::Item, &OpenItemEditor);
    SetOpener(OpenerKind::Preview, &OpenPreviewFor);
    SetOpener(OpenerKind::FixedPreview, &OpenFixedPreviewFor);
    SetOpener(OpenerKind::Customer, &OpenPartyEditor);
    SetOpener(OpenerKind::Vendor, &OpenPartyEditor);
    for (OpenerKind k : {OpenerKind::Location, OpenerKind::PaymentTerms, OpenerKind::Comments, OpenerKind::TaxCode,
                         OpenerKind::JobType, OpenerKind::PaymentMethod, OpenerKind::VendorType, OpenerKind::ShipMethod,
                         OpenerKind::CustomerType})
        SetOpener(k, &OpenLookupListEditor);
    SetOpener(OpenerKind::Company, &OpenCompanyWindow);
    SetOpener(OpenerKind::BalanceBox, &OpenBalanceBox);
    for (OpenerKind kind : {OpenerKind::Invoice, OpenerKind::SaleReceipt, OpenerKind::SalesOrder, OpenerKind::Estimate})
        SetOpener(kind, &OpenSalesDocument);
    SetOpener(OpenerKind::SalesDocumentOutput, &PrintStoredSalesDocument);
    SetOpener(OpenerKind::ScreenOptions, &OpenScreenOptions);
    SetOpener(OpenerKind::Receiver, &OpenReceiver);
    SetOpener(OpenerKind::ReceiptOutput, &OpenReceiptOutput);
    for (OpenerKind kind : {OpenerKind::PrintOptions, OpenerKind::StatementPrintOptions, OpenerKind::PaymentPrintOptions})
        SetOpener(kind, &OpenPrintOptions);
    SetOpener(OpenerKind::WorkOrder, &OpenStockDocument);
    SetOpener(OpenerKind::Transfer, &OpenStockDocument);

    // The panes the main window hosts.
    SetPaneFactory(PaneClass::MasterList, [](long) -> TabPane* { return new CustomerList1; });
    SetPaneFactory(PaneClass::ReportWizard, [](long) -> TabPane* { return new ReportListDin; });
    SetPaneFactory(PaneClass::DocumentList, [](long) -> TabPane* { return new InvoiceList1; });
    SetPaneFactory(PaneClass::Company, [](long) -> TabPane* { return new Company; });

    // The main window, and the commands of its entries that live below it.
    SetMainWindowFactory([] {
        auto* w = new frmMain;
        SetMainWindowHost(w);
        InstallDatabaseCommands(w);
        InstallOldDatabaseImport(w);
        InstallSiblingImport(w);
        QObject::connect(w, &QObject::destroyed, [w] {
            if (MainWindowHost() == w)
                SetMainWindowHost(nullptr);
        });
        return w;
    });
}
