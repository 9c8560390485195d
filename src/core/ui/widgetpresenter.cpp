#include "widgetpresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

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
