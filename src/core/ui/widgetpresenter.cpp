#include "widgetpresenter.h"

#include "windowplacement.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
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

// The widest a line of a box's text may be for Qt to lay the text out as it stands: Qt wraps
// it, at hyphens too, once the box would be wider than half its screen or 500 pixels, and the
// icon and the margins stand beside the text.
int unwrappedTextWidth(const QMessageBox& box)
{
    const int limit = std::min(box.screen()->availableGeometry().width() / 2, 500);
    int beside = 0;
    if (const QLayout* layout = box.layout())
        beside += layout->contentsMargins().left() + layout->contentsMargins().right();
    if (const auto* grid = qobject_cast<const QGridLayout*>(box.layout()))
        beside += std::max(0, grid->horizontalSpacing());
    if (!box.iconPixmap().isNull())
        beside += box.iconPixmap().width() / std::max<qreal>(1, box.iconPixmap().devicePixelRatio());
    // A few pixels of slack for what the style adds around the text.
    return limit - beside - 12;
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

QString MessageBoxText(const QString& prompt, const QFontMetrics& metrics, int width)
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
            if (metrics.horizontalAdvance(longer) <= width || line.trimmed().isEmpty()) {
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
    box->setText(MessageBoxText(prompt, box->fontMetrics(), unwrappedTextWidth(*box)));
    const QList<ButtonOf> buttons = buttonsOf(style);
    QMessageBox::StandardButtons all;
    for (const ButtonOf& b : buttons)
        all |= b.qt;
    box->setStandardButtons(all);
    const int def = qMin<int>((style & 768) / 256, buttons.size() - 1);
    box->setDefaultButton(buttons[def].qt);
    WidenForTitle(*box);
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
