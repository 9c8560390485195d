#pragma once
// The screen options window ("Screen Options"): the name and the screen template of one Template
// row of a document kind, one check box (Check1_<n>) and one caption box (Text1_<n>) per item
// 0 to 43 in three framed areas; for the label kinds "Product", "Customer" and "Vendor" the name
// only. OK and File > "&Save" store the row, "Save&As" writes the boxes to a ".dts" file,
// "&Import " reads one into the boxes (an opened template then becomes a new one).
//
// Opening: set pbRegim, pbKey (-1 for none) and pbNew, pbNeedSave False; Show(); then read
// pbNeedSave, pbKey (the saved row) and pbName (its name). Through the openers registry:
// OpenScreenOptions.
//
// Does not: apply the template to a window (its opener does afterwards), or open help (no help
// file ships; "Context" does nothing).
#include "core/ui/openers.h"
#include "sales/screenoptions.h"

#include <QDialog>
#include <array>

class CommonDlg;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

class frmScreenOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmScreenOptions(QWidget* parent = nullptr);

    QString pbRegim;
    long pbKey = -1;
    bool pbNew = false;
    bool pbNeedSave = false;
    QString pbName; // the saved row's name

    // Loads, shows the window by its kind and runs the modal loop. False when it did not open
    // (an unknown kind or a row that is gone: the message shown, pbNeedSave unchanged).
    bool Show();
    // The load (the row and the boxes) and the showing by kind; Show runs both. Form_Load is
    // false, with the message shown, when the window cannot open.
    bool Form_Load();
    void Form_Activate();

    void OKButton_Click(); // also File > "&Save"
    void CancelButton_Click();
    void mnuSaveAs_Click();
    void mnuImport_Click();

    std::array<QCheckBox*, ScreenTemplateItemCount> Check1{};
    std::array<QLineEdit*, ScreenTemplateItemCount> Text1{};
    QLineEdit* Text3 = nullptr;
    QLabel* lblRegim = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QMenuBar* menuBar = nullptr;
    CommonDlg* dlgCommonDialog = nullptr;

    // Where the window opens (twips); unset: centred on its owner.
    void setPlace(double topTwips, double leftTwips);
    // The row the window edits (a new one until saved).
    const ScreenOptionsRow& row() const { return row_; }

private:
    void buildControls();
    void Check1_Click(int item, bool checked);
    ScreenTemplateItems boxes() const;
    void showBoxes(const ScreenTemplateItems& boxes);

    ScreenOptionsRow row_;
    ScreenOptionsView view_;
    QWidget* client_ = nullptr;
    std::array<QFrame*, 3> frames_{};
    bool loading_ = false; // boxes set from code: the box rule already applied
    bool placed_ = false;
    double top_ = 0, left_ = 0;
};

// The opener of OpenerKind::ScreenOptions: key the template (pbKey), isNew (pbNew),
// Preset::DocumentKind the kind, Preset::Top and Preset::Left (twips, when not 0) its place.
// Reports pbNeedSave, pbKey and pbName.
OpenResult OpenScreenOptions(const OpenRequest& request);
