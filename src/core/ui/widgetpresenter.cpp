#include "widgetpresenter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace {
// What a title bar needs beside its text: the icon, three buttons and the margins.
constexpr int TitleBarAllowance = 120;
} // namespace

void WidenForTitle(QMessageBox& box)
{
    // The title bar shows the title in a bold face beside the window's icon and its buttons.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + TitleBarAllowance;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || wanted <= box.sizeHint().width())
        return;
    // The box fixes its own size from its layout: the width goes in as a spacer.
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

int WidgetPresenter::messageBox(const QString& prompt, int style, const QString& title, int /*helpContext*/)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(prompt);
    switch (style & 0x70) {
    case Vb::Critical: box.setIcon(QMessageBox::Critical); break;
    case Vb::Question: box.setIcon(QMessageBox::Question); break;
    case Vb::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Vb::Information: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct B { QMessageBox::StandardButton qt; int vb; };
    QList<B> buttons;
    switch (style & 7) {
    case Vb::OKCancel: buttons = {{QMessageBox::Ok, Vb::OK}, {QMessageBox::Cancel, Vb::Cancel}}; break;
    case Vb::AbortRetryIgnore:
        buttons = {{QMessageBox::Abort, Vb::Abort}, {QMessageBox::Retry, Vb::Retry}, {QMessageBox::Ignore, Vb::Ignore}};
        break;
    case Vb::YesNoCancel:
        buttons = {{QMessageBox::Yes, Vb::Yes}, {QMessageBox::No, Vb::No}, {QMessageBox::Cancel, Vb::Cancel}};
        break;
    case Vb::YesNo: buttons = {{QMessageBox::Yes, Vb::Yes}, {QMessageBox::No, Vb::No}}; break;
    case Vb::RetryCancel: buttons = {{QMessageBox::Retry, Vb::Retry}, {QMessageBox::Cancel, Vb::Cancel}}; break;
    default: buttons = {{QMessageBox::Ok, Vb::OK}}; break;
    }
    QMessageBox::StandardButtons all;
    for (const B& b : buttons)
        all |= b.qt;
    box.setStandardButtons(all);
    const int def = qMin<int>((style & 768) / 256, buttons.size() - 1);
    box.setDefaultButton(buttons[def].qt);
    WidenForTitle(box);
    const auto chosen = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const B& b : buttons)
        if (b.qt == chosen)
            return b.vb;
    // The close box counts as Cancel where there is one, else as the last button.
    for (const B& b : buttons)
        if (b.vb == Vb::Cancel)
            return Vb::Cancel;
    return buttons.last().vb;
}
