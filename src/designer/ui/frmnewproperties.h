#pragma once
// The template designer window: edits one print template of one document or label kind on a
// surface of four bands (head, item head, item, footer; label templates show the footer band
// alone), with rulers, a dot grid and scroll bars. It loads the template from its Template
// row or from a ".dtm" file, and saves it to the row (Save) or to a file (Save As).
//
// The opener sets the public members, then runs exec(); the window loads when it is first
// shown (or when Load() is called). Each opening is a new window: only iFile and
// NextCatalogEntry outlive it. The design is a TemplateDesign; the element widgets are views
// of it and never written back from their pixels.
// Does not: create, select, move, resize or edit elements with the tools and element menus
// (those are built, and do nothing yet); open a help viewer (the help context is kept).
#include "designer/bandlayout.h"
#include "designer/templatedesign.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <array>

class CommonDlg;
class DesignBand;
class DividerStrip;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QToolButton;
class RulerStrip;

class frmNewProperties : public QDialog {
    Q_OBJECT
public:
    explicit frmNewProperties(QWidget* parent = nullptr);
    ~frmNewProperties() override;

    // --- set by the opener
    long pbKey = 0;          // PKey of the Template row
    QString pbRegim;         // a label kind, or empty for document templates
    bool pbNew = false;      // adds a new row of FormName pbRegim on the first Save
    QString mbCurrent_Form;  // settings section of the last ".dtm" file; Save As's default name
    QString pbProductCode;   // sample value of barcodes outside the head band
    QString pbInvDescription;
    QString pbSalesPrice;
    int HelpContextID = 0;
    // The file the Open dialog proposes; kept from one opening to the next.
    static QString iFile;
    // Per band, the catalogue entry the band's last new data field took; kept between openings.
    static std::array<int, 4> NextCatalogEntry;

    // --- state
    QString LastTemplateFile;
    int GridStep = 114;
    QString CurrentTool;
    bool DesignChanged() const { return design_.changed(); }
    TemplateDesign& design() { return design_; }
    // The row Save writes (pbKey, or the row a Save of a new template added), and whether a
    // Save stored it in this opening.
    long rowKey() const { return rowKey_; }
    bool rowSaved() const { return rowSaved_; }

    // --- operations
    // The load steps: surface, catalogue combos, the template row and its text.
    void Load();
    void LoadTemplateText(const QString& text);
    void LoadTemplateFile(const QString& path);
    // Stores the design in the row; false (after a message, keeping the changed mark) when
    // nothing was stored.
    bool SaveTemplateText();
    // Writes the design to a ".dtm" file; false after a message.
    bool SaveTemplateFile(const QString& path);
    void SaveAs();
    void OpenTemplate();
    void NewDesign();
    void ClearDesign();
    void LayoutBands();
    void DrawRulers();
    // Moves the element shown by picWhere so that (intX, intY) of its band lies on the grid.
    void SnapTo(int intX, int intY, QWidget* picWhere);
    // Pops up the Data Field menu at the mouse position.
    void DoSomething();
    // The element widgets in the order of design().elements().
    const QList<QWidget*>& elementWidgets() const { return elementWidgets_; }

    // --- controls
    QMenuBar* menuBar;
    QMenu* mnuFile;
    QMenu* mnuEdit;
    QMenu* mnuHelp;
    QMenu* mnuLabel;
    QMenu* mnuDataField;
    QMenu* mnuImage;
    QMenu* mnuShape;
    QMenu* mnuLine;
    QMenu* mnuBarCode;
    QMenu* mnuProperties;
    QAction* mnuNew;
    QAction* mnuSave;
    QAction* mnuSaveAs;
    QAction* mnuExport;
    QAction* mnuClose;
    QAction* mnuCut;
    QAction* mnuCopy;
    QAction* mnuPaste;
    QAction* mnuDelete;
    QAction* mnuContents;

    QWidget* picToolbar;
    QToolButton* cmdNew;
    QToolButton* cmdOpen;
    QToolButton* cmdSave;
    QToolButton* cmdSaveAs;
    QToolButton* cmdDelete;
    std::array<QToolButton*, 6> Option1{};
    QCheckBox* chkGrid;
    QLineEdit* txtGrid;
    QLabel* lblGridUnit;
    QPushButton* chkInch;
    QFrame* PicBarHor1;
    RulerStrip* picBarHor2;
    QFrame* picBarVer1;
    RulerStrip* picBarVer2;
    QWidget* picParent;
    QWidget* picChild;
    DesignBand* picHead;
    DesignBand* picItemHead;
    DesignBand* picItem;
    DesignBand* picFooter;
    DividerStrip* picDivider1;
    DividerStrip* picDivider2;
    DividerStrip* picDivider3;
    DividerStrip* picDivider4;
    DividerStrip* picDividerVer;
    QLabel* lblDetailHead;
    QLabel* lblDetail;
    QScrollBar* HScroll1;
    QScrollBar* VScroll1;
    std::array<QComboBox*, 4> cmbField{};
    CommonDlg* dlgCommonDialog;

    // The surface in twips: the viewport in the window's client area, and the canvas's
    // top-left corner in the viewport.
    QRect viewport() const { return viewport_; }
    QPoint canvasOrigin() const { return origin_; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildSurface();
    void formResize();
    void commitGrid();
    void redrawDots(bool all);
    void rebuildElements();
    QWidget* makeElementWidget(int index);
    DesignBand* bandWidget(TemplateBand band) const;
    void dividerPressed(Divider d, QPoint at);
    void dividerMoved(Divider d, QPoint at);
    void dividerReleased(Divider d);
    void scrolled();
    void setCaptionFromFile(const QString& path);
    void refuseLabelTemplate();
    bool confirmClose();

    TemplateDesign design_;
    QWidget* client_ = nullptr;
    QRect viewport_{300, 750, 9000, 6000};
    QPoint origin_;
    SurfaceLayout lastLayout_;
    std::array<QSize, 4> dotsDrawn_{}; // band sizes (twips) the dots were drawn for
    int dotsStep_ = 0;
    QList<QWidget*> elementWidgets_;
    bool loaded_ = false;
    bool closing_ = false;
    bool committingGrid_ = false;
    QString gridText_ = QStringLiteral("2");
    bool dividerDragging_ = false;
    int dividerGrab_ = 0;
    long rowKey_ = 0;
    bool rowFound_ = false;
    bool rowSaved_ = false;
    QString rowText_; // TemplatePrint as loaded or last saved
    QString templateName_;
};
