#include "mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QMenuBar>
#include <QSet>

namespace {

int mnemonicKey(const QString& caption)
{
    const QKeySequence key = QKeySequence::mnemonic(caption);
    return key.isEmpty() ? 0 : key[0].toCombined();
}

} // namespace

QString WithoutMnemonic(const QString& caption)
{
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
            if (caption[i + 1] == QLatin1Char('&'))
                out += QLatin1String("&&");
            ++i;
            if (caption[i] != QLatin1Char('&'))
                out += caption[i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

void YieldMnemonicsToMenus(QWidget* window, const QMenuBar* bar)
{
    if (!window || !bar)
        return;
    QSet<int> menus;
    for (const QAction* a : bar->actions())
        if (a->isVisible())
            if (const int key = mnemonicKey(a->text()))
                menus.insert(key);
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (const int key = mnemonicKey(b->text()); key && menus.contains(key))
            b->setText(WithoutMnemonic(b->text()));
}
