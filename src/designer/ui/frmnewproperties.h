#pragma once
// The template designer window: edits one print template of one document or label kind on a
// surface of four bands (head, item head, item, footer; label templates show the footer band
// alone), with rulers, a dot grid and scroll bars. It loads the template from its Template
// row or from a ".dtm" file, and saves it to the row (Save) or to a file (Save As).
//
// The opener sets the public members, then runs exec(); the window loads when it is first
// shown (or when Load() is called). Each opening is a new window: only iFile and
// NextCatalogEntry outlive it. The design is a TemplateDesign; the element widgets are views
// of it and never written back from their pixels: every command changes the design first and
// then shows it.
//
// Elements are drawn with the six tools, selected and dragged with the mouse (a drag starts
// past the platform's drag distance, so a click in a label edits it; an element never leaves
// its band), resized by their handles, cut, copied and pasted through a copy of their values,
// and changed through the element menus, the field combos and the barcode dialog. The
// selection belongs to the window: clearing the design (New, loading, closing) empties it.
// Does not: open a help viewer (the help context is kept).
#include "designer/bandlayout.h"
#include "designer/designclipboard.h"
#include "designer/templatedesign.h"

#include <QDialog>
#include <QLine>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <initializer_list>
#include <optional>

class CommonDlg;
class DesignBand;
class DividerStrip;
class HandleDot;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QImage;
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
    // The index of the element a widget (or a widget inside it) shows; -1 for none.
    int elementIndexOf(const QObject* widget) const;

    // --- creating elements (band coordinates in twips)
    QPoint DragStart;
    QPoint DragCorner;
    // The band whose Edit pop-up is open, and where it was opened: Paste puts the element there.
    DesignBand* PasteBand = nullptr;
    QPoint PastePoint;
    // The width of the next new line (2 once a first line is drawn without one chosen).
    int LastLineWidth = 0;
    // Draws the outline of the rectangle with corners (X1, Y1) and (X2, Y2) over a band, or
    // removes it when it is drawn there already.
    void DrawLine(int X1, int Y1, int X2, int Y2, DesignBand* band);
    // The same for the straight line from (X1, Y1) to (X2, Y2).
    void DrawLineS(int X1, int Y1, int X2, int Y2, DesignBand* band);

    // --- selecting, moving, resizing
    // The selected element's index in design().elements(); -1 when none (also after a clear).
    int SelectedElement() const { return selected_; }
    // The frame or line last pressed (the Coordinates commands act on it); -1 when none.
    int LastElementIndex = -1;
    bool ElementDragging = false;
    bool HandleDragging = false;
    QPoint GrabPoint;
    // While set, an image's picture takes exactly its frame's size.
    bool FitImageToFrame = true;
    // Selects a label, data field, image or barcode: its six handles placed (not shown), its
    // menu in the menu bar (and, for a field, its band's combo). typeControl is not used.
    void MakeSelected(QWidget* textCont, const QString& typeControl = QString());
    // Selects a frame with its eight handles shown.
    void MakeSelected2(QWidget* picObject, const QString& typeControl = QString());
    // Selects a line with its two end handles shown.
    void SelectLine(QWidget* line);
    // True shows the six handles and hides the frame and line handles; false hides the six.
    void IsSelected(bool boolSel);
    // Hides the element menus and field combos, unchecks the alignment items and releases the
    // tool buttons but the Bar Code one (the current tool stays).
    void HideElementMenus();
    // The outlines of a frame (Shape1) and a line (Line1) being dragged, in band twips; nullopt
    // while hidden.
    std::optional<QRect> Shape1() const { return shape1Shown_ ? std::optional<QRect>(shape1_) : std::nullopt; }
    std::optional<QLine> Line1() const { return line1Shown_ ? std::optional<QLine>(line1_) : std::nullopt; }

    // --- clipboard
    const DesignClipboard& ClipboardElement() const { return clipboard_; }
    void Cut();
    void Copy();
    void Paste();
    void Delete();
    // Hides the selected element when it is a data field (nothing calls it).
    void DeleteField();

    // --- element properties
    void FillFieldCombos();
    // Binds the selected data field to entry n of its band (0: unbound).
    void BindField(int n);
    void ChangeFont();
    void ChangeBackColor();
    void ChangeShapeColor();
    void ChangeLineColor();
    // 0 left, 1 right, 2 centre; label is whether the Label menu's item was chosen.
    void SetAlignment(int alignment, bool label);
    void SetBorderWidth(int width);
    void SetLineWidth(int width);
    // 0 rectangle, 4 rounded rectangle.
    void SetShapeKind(int shape);
    void LoadPictureCommand();
    // Loads the picture of a file into an image's picture, fitted and centred into a frame of
    // height x width; its place in the frame (twips), or nullopt (the picture unchanged) when the
    // file is missing or no picture. problem, when given, gets what is wrong with the file (a
    // metafile drawn in part, or why nothing can be drawn).
    std::optional<QRect> LoadPictureFitted(QWidget* picture, const QString& path, int height, int width,
                                           QString* problem = nullptr);
    void CoordinatesOfLine();
    void CoordinatesOfShape();
    // A picture of OPB's pixels, OPB's height wide and its width high, with each pixel (i, j) at
    // (width - i, j) when HFlipO is set, else (i, height - j) (nothing calls it).
    void RotateImage(const QImage& OPB, QImage& NPB, bool HFlipO);
    // Turns the selected image's picture a quarter turn, its frame taking the swapped size
    // (nothing calls it).
    void RotateSelectedImage();

    // --- barcodes
    int NumberBarCode(const QString& name) const;
    // Draws a barcode element from its values into its box; a refused code is reported here.
    void DrawBarcodeElement(int index);
    void BarcodeProperties();
    void BarcodeFont();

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
    QAction* mnuLabelFont;
    QAction* mnuLabelBackColor;
    std::array<QAction*, 3> mnuLabelAlign{};
    QAction* mnuFieldFont;
    QAction* mnuFieldBackColor;
    std::array<QAction*, 3> mnuFieldAlign{};
    QAction* mnuLoadPicture;
    QAction* mnuRectangle;
    QAction* mnuRoundedRectangle;
    QAction* mnuShapeColor;
    QAction* mnuShapeCoordinates;
    QMenu* mnuBorderWidth;
    std::array<QAction*, 10> mnuBorderWidths{};
    QAction* mnuLineCoordinates;
    QAction* mnuLineColor;
    QMenu* mnuLineWidth;
    std::array<QAction*, 10> mnuLineWidths{};
    QAction* mnuBarCodeProperties;
    QAction* mnuBarCodeFont;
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
    std::array<HandleDot*, 6> picSelect{};
    std::array<HandleDot*, 8> picBlackDot{};
    std::array<HandleDot*, 3> picLineDot{};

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
    void buildElementMenus();
    void buildToolbar();
    void buildSurface();
    void buildHandles();
    void formResize();
    void commitGrid();
    void redrawDots(bool all);
    void rebuildElements();
    QWidget* makeElementWidget(int index);
    // Shows an element's values on its widget.
    void applyElement(int index);
    DesignBand* bandWidget(TemplateBand band) const;
    std::optional<TemplateBand> bandOf(const QWidget* band) const;
    const TemplateElement* elementAt(int index) const;
    bool selectedIs(std::initializer_list<ElementKind> kinds) const;
    void hideAllHandles();
    void releaseTools();
    void chooseTool(int button);
    void showShape1(bool shown);
    void showLine1(bool shown);
    QPoint elementPixels(const TemplateElement& e) const;
    // Mouse on the bands' free area: the rubber band and creation.
    void bandPressed(DesignBand* band, Qt::MouseButton button, QPoint at, QPoint global);
    void bandMoved(DesignBand* band, Qt::MouseButtons buttons, QPoint at);
    void bandReleased(DesignBand* band, Qt::MouseButton button, QPoint at);
    void toggleRubberBand(DesignBand* band);
    void createElement(DesignBand* band);
    // Mouse and focus on labels, fields, images and barcodes.
    bool textElementEvent(int index, QObject* watched, QEvent* e);
    void selectTextElement(int index);
    void popUpMenuOf(int index);
    void finishMove(int index);
    // Frames and lines (their controls' events, positions in twips inside them).
    void frameDown(QWidget* frame, int button, float x, float y);
    void frameMove(QWidget* frame, int button, float x, float y);
    void frameUp(QWidget* frame, int button, float x, float y);
    void lineDown(QWidget* line, int button, float x, float y);
    void lineMove(QWidget* line, int button, float x, float y);
    void lineUp(QWidget* line, int button, float x, float y);
    // The handles.
    void selectHandlePressed(int handle, Qt::MouseButton button, QPoint at);
    void selectHandleMoved(int handle, Qt::MouseButtons buttons, QPoint at);
    void selectHandleReleased(int handle, Qt::MouseButton button, QPoint at);
    void frameHandlePressed(int handle, Qt::MouseButton button, QPoint at);
    void frameHandleMoved(int handle, Qt::MouseButtons buttons, QPoint at);
    void frameHandleReleased(int handle, Qt::MouseButton button, QPoint at);
    void lineHandlePressed(int handle, Qt::MouseButton button, QPoint at);
    void lineHandleMoved(int handle, Qt::MouseButtons buttons, QPoint at);
    void lineHandleReleased(int handle, Qt::MouseButton button, QPoint at);
    // Changes an element's values (marking the design when they differ) and shows them.
    void changeElement(int index, const TemplateElement& e, bool mark = true);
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

    int selected_ = -1;
    DesignClipboard clipboard_;
    DesignBand* dragBand_ = nullptr; // the band a rubber band is drawn on
    bool rubberDrawn_ = false;
    bool rubberLine_ = false; // the rubber band drawn is a line
    struct ElementMove {
        int index = -1;
        QPoint pressGlobal;  // pixels
        QPoint pressInBand;  // pixels
        QPoint origin;       // the element's top-left corner, twips
        bool active = false; // past the drag distance
    } move_;
    struct HandleDrag {
        int handle = -1;
        QPoint press;        // band twips
        QRect box;           // the element's box at the press
        bool active = false;
    } resize_;
    bool frameDragged_ = false;
    bool lineEndMoved_ = false;
    DesignBand* shape1Band_ = nullptr;
    QRect shape1_;
    bool shape1Shown_ = false;
    DesignBand* line1Band_ = nullptr;
    QLine line1_;
    bool line1Shown_ = false;
};
