#include "widgetpresenter.h"

#include "windowplacement.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

namespace {
// What a title bar needs beside its text: the icon, three buttons and the margins.
constexpr int TitleBarAllowance = 120;

struct ButtonOf {
    QMessageBox::StandardButton qt;
    int vb;
};

QList<ButtonOf> buttonsOf(int style)
{
    switch (style & 7) {
    case Vb::OKCancel: return {{QMessageBox::Ok, Vb::OK}, {QMessageBox::Cancel, Vb::Cancel}};
    case Vb::AbortRetryIgnore:
        return {{QMessageBox::Abort, Vb::Abort}, {QMessageBox::Retry, Vb::Retry}, {QMessageBox::Ignore, Vb::Ignore}};
    case Vb::YesNoCancel:
        return {{QMessageBox::Yes, Vb::Yes}, {QMessageBox::No, Vb::No}, {QMessageBox::Cancel, Vb::Cancel}};
    case Vb::YesNo: return {{QMessageBox::Yes, Vb::Yes}, {QMessageBox::No, Vb::No}};
    case Vb::RetryCancel: return {{QMessageBox::Retry, Vb::Retry}, {QMessageBox::Cancel, Vb::Cancel}};
    default: return {{QMessageBox::Ok, Vb::OK}};
    }
}

// Centred on its owner once it has its size: Qt sizes a message box as it shows, and its own
// centring guesses the frame and falls back on the screen without a parent.
class ProgramMessageBox : public QMessageBox {
public:
    explicit ProgramMessageBox(QWidget* owner) : QMessageBox(owner), owner_(owner) {}

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        CentreOnWindow(this, owner_);
    }

private:
    QPointer<QWidget> owner_;
};

// Gives the box prompt as its text, in lines as wide as they may be for Qt to show each on one
// line. Qt lays a box out without wrapping while it fits in half its screen or 500 pixels; past
// that it wraps the text within the room the label then has, which is no less than at that
// width. So each line must fit the label of the box laid out at that width: the icon and
// whatever gaps and margins the style keeps beside the label count as they are, and each line
// is measured by the label itself. A word wider than that room (a long path) keeps a line of its
// own, and the label is kept as wide as its widest line, so that Qt widens the box for it
// rather than breaking it within.
void setFittedText(QMessageBox& box, const QString& prompt)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QLayout* layout = box.layout();
    if (!label || !layout) {
        box.setText(prompt);
        return;
    }
    box.ensurePolished();
    box.setText(QString());
    layout->invalidate();
    const int limit = std::min(box.screen()->availableGeometry().width() / 2, 500);
    layout->setGeometry(QRect(0, 0, limit, layout->totalMinimumSize().height()));
    const int room = label->width();
    box.setText(MessageBoxText(prompt, [&](const QString& line) {
        label->setText(line);
        return label->minimumSizeHint().width() <= room;
    }));
    label->setMinimumWidth(label->minimumSizeHint().width());
}

// The height a window manager's frame adds above and below a box, and what the box's details
// area (a text box of fixed height) adds once shown.
constexpr int FrameAllowance = 60;
constexpr int DetailsAllowance = 140;

// Keeps a box within its screen's height: a text of more lines than fit shows the lines that
// do, then where the whole text is, which the box's details hold (a text box that scrolls).
void keepToScreenHeight(QMessageBox& box, const QString& prompt)
{
    const int screen = box.screen()->availableGeometry().height() - FrameAllowance;
    // Asked anew each time: the box lays itself out anew once it has details.
    const auto height = [&] {
        QLayout* layout = box.layout();
        if (!layout)
            return 0;
        layout->invalidate();
        return layout->totalSizeHint().height();
    };
    if (height() <= screen)
        return;
    const QStringList lines = box.text().split(QLatin1Char('\n'));
    box.setDetailedText(prompt);
    const int room = screen - DetailsAllowance;
    for (qsizetype shown = lines.size() - 1; shown > 0; --shown) {
        box.setText(lines.mid(0, shown).join(QLatin1Char('\n'))
                    + QStringLiteral("\n...\n\nThe whole text: Show Details..."));
        if (height() <= room)
            break;
    }
}

} // namespace

int TitleBarWidth(const QWidget& window)
{
    // The window manager draws the title in a face of its own, most often the desktop's general
    // one (DejaVu Sans in openbox, wider than the program's window font): the wider counts.
    int widest = 0;
    for (QFont font : {window.font(), QFontDatabase::systemFont(QFontDatabase::GeneralFont)}) {
        font.setBold(true);
        widest = std::max(widest, QFontMetrics(font).horizontalAdvance(window.windowTitle()));
    }
    return widest + TitleBarAllowance;
}

void WidenForTitle(QMessageBox& box)
{
    const int wanted = TitleBarWidth(box);
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || wanted <= box.sizeHint().width())
        return;
    // The box fixes its own size from its layout: the width goes in as a spacer.
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QString MessageBoxText(const QString& prompt, const std::function<bool(const QString&)>& fits)
{
    QStringList lines;
    for (const QString& paragraph : prompt.split(QLatin1Char('\n'))) {
        // Words as blanks part them; the program's name and the option after it are one.
        QStringList words = paragraph.split(QLatin1Char(' '));
        for (qsizetype i = 0; i + 1 < words.size(); ++i)
            if (words[i].endsWith(QLatin1String("stocklane")) && words[i + 1].startsWith(QLatin1String("--")))
                words[i] += QLatin1Char(' ') + words.takeAt(i + 1);
        QString line = words.value(0);
        for (qsizetype i = 1; i < words.size(); ++i) {
            const QString longer = line + QLatin1Char(' ') + words[i];
            if (line.trimmed().isEmpty() || fits(longer)) {
                line = longer;
            } else {
                lines << line;
                line = words[i];
            }
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

QString MessageBoxText(const QString& prompt, const QFontMetrics& metrics, int width)
{
    return MessageBoxText(prompt, [&](const QString& line) { return metrics.horizontalAdvance(line) <= width; });
}

std::unique_ptr<QMessageBox> MakeMessageBox(const QString& prompt, int style, const QString& title)
{
    auto box = std::make_unique<ProgramMessageBox>(OwnerWindow());
    box->setWindowTitle(title);
    switch (style & 0x70) {
    case Vb::Critical: box->setIcon(QMessageBox::Critical); break;
    case Vb::Question: box->setIcon(QMessageBox::Question); break;
    case Vb::Exclamation: box->setIcon(QMessageBox::Warning); break;
    case Vb::Information: box->setIcon(QMessageBox::Information); break;
    default: break;
    }
    const QList<ButtonOf> buttons = buttonsOf(style);
    QMessageBox::StandardButtons all;
    for (const ButtonOf& b : buttons)
        all |= b.qt;
    box->setStandardButtons(all);
    const int def = qMin<int>((style & 768) / 256, buttons.size() - 1);
    box->setDefaultButton(buttons[def].qt);
    WidenForTitle(*box);
    // Last, once everything that stands beside or below the text is in place.
    setFittedText(*box, prompt);
    keepToScreenHeight(*box, prompt);
    return box;
}

int MessageBoxAnswer(int style, int result)
{
    const QList<ButtonOf> buttons = buttonsOf(style);
    for (const ButtonOf& b : buttons)
        if (b.qt == result)
            return b.vb;
    for (const ButtonOf& b : buttons)
        if (b.vb == Vb::Cancel)
            return Vb::Cancel;
    return buttons.last().vb;
}

int WidgetPresenter::messageBox(const QString& prompt, int style, const QString& title, int /*helpContext*/)
{
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(prompt, style, title);
    return MessageBoxAnswer(style, box->exec());
}
