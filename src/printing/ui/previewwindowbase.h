#pragma once
// What the two preview windows share: the command strip on top (zoom box, page navigation, the
// page number box), the dark workspace below it holding the page box with its scroll bars and
// status strip, and the rules that go with them: zoom entries and fits, navigation, centring
// and scrolling the page at its margins, Enter in the page and zoom boxes, Show (modal or
// modeless, or printed at once), and the hand-over of records to the e-mail kind.
//
// A window fills the strip's own buttons into commandBar() after the navigation and says what
// its pages are: pageTotal(), pageFrame() (page size and margins, twips), its zoom and how a
// page is drawn.
#include <QDate>
#include <QDialog>
#include <QPixmap>
#include <QStringList>
#include <QVector>

struct PreviewLists;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// The page box: paints one page of the lists at a zoom, cached as a picture per page and zoom.
class PreviewPageBox : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPageBox(QWidget* parent = nullptr);
    void setLists(const PreviewLists* lists);
    void showPage(long page, double zoom);
    // Drops the cached picture (the lists changed).
    void invalidate();
    long page() const { return page_; }

signals:
    // A page was drawn anew (not from the cache).
    void pageDrawn();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const PreviewLists* lists_ = nullptr;
    long page_ = 0;
    double zoom_ = 1;
    QPixmap cache_;
    bool cached_ = false;
};

class PreviewWindowBase : public QDialog {
    Q_OBJECT
public:
    ~PreviewWindowBase() override;

    // Loads, then shows the window (or prints it, pbPrint). Throws AppError when loading fails.
    void Show(bool modal);
    bool pbPrint = false; // True: print at once without showing the window

    virtual void Form_Load() = 0;
    virtual void Form_Activate() = 0;
    virtual void Form_Unload() = 0;
    virtual void cmdPrint_Click() = 0;
    void Form_Resize();
    void ApplyZoom();
    void CenterPage();
    void UpdateNavigation();
    void ShowPageNumber();
    void ShowPageSize();
    double FitWidthZoom() const;
    double FitHeightZoom() const;
    double FitPageZoom() const;
    void cboZoom_Click(int index);
    void cboZoom_Enter();
    void cmdNavigate_Click(int index);
    void txtPage_Enter();
    void hs_Change(int value);
    void vs_Change(int value);

    long CurrentPage = 1;

    // Controls.
    QWidget* picControl = nullptr;
    QComboBox* cboZoom = nullptr;
    QPushButton* cmdNavigate[4] = {};
    QLineEdit* txtPage = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdEmail = nullptr;
    QPushButton* cmdClose = nullptr;
    QWidget* picCont = nullptr;
    PreviewPageBox* picDoc = nullptr;
    QScrollBar* hs = nullptr;
    QScrollBar* vs = nullptr;
    QPushButton* cmdDummy = nullptr;
    QWidget* picCmd = nullptr;
    QLabel* lblRecord = nullptr;
    QLabel* lblPageSize = nullptr;

public slots:
    // Closing unloads first.
    void done(int result) override;

protected:
    // zoomLabelName: the object name of the "Zoom" caption before the zoom box.
    PreviewWindowBase(QWidget* parent, const char* zoomLabelName);

    struct PageFrame {
        long width = 0;
        long height = 0;
        long left = 0; // margins the page keeps from the workspace's edges
        long top = 0;
    };
    virtual long pageTotal() const = 0;
    virtual PageFrame pageFrame() const = 0;
    virtual double zoom() const = 0;
    virtual void storeZoom(double zoom) = 0;
    // Draws a page into the page box (and shows its number).
    virtual void drawPage(long page) = 0;
    // The report lines of the pictures whose painting the clock has stopped so far
    // (PictureCache::paintingProblems); a window whose pages show pictures gives them.
    virtual QStringList paintingProblems() const { return {}; }
    // Tells the lines of paintingProblems() not told since forgetToldPaintings(): after a page
    // is drawn, printed or exported.
    void tellPaintingProblems();
    void forgetToldPaintings() { toldPaintings_.clear(); }

    QHBoxLayout* commandBar() const { return bar_; }
    QLabel* zoomLabel() const { return zoomLabel_; }
    // A strip button: its object name, caption and tip; never the default by focus.
    QPushButton* stripButton(const char* name, const QString& text, const QString& tip);
    // The zoom list filled and at 100 %, the first page current.
    void resetZoomAndPage();
    // Hands the records to the registry's EmailDocument kind; a refusal is shown.
    void sendByEmail(const QString& kind, const QVector<long>& keys, const QVector<QString>& names, const QDate& from,
                     const QDate& to);
    QSize pageBoxSize() const;

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setZoom(double zoom);

    QHBoxLayout* bar_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QStringList toldPaintings_;
};
