/*
 * Lays out a bold title and a note, centred between two stretches.
 */
#include "placeholderpane.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPane::PlaceholderPane(const QString& statusText, QWidget* parent)
    : QWidget(parent)
{
    setObjectName("PlaceholderPane");
    auto* layout = new QVBoxLayout(this);
    // Trimming matters for a text such as "Customer Message List ", whose trailing space would
    // push the centred title off the middle.
    title_ = new QLabel(statusText.trimmed(), this);
    title_->setObjectName("lblPaneTitle");
    QFont f = title_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.5);
    title_->setFont(f);
    note_ = new QLabel(tr("This list is not built yet."), this);
    note_->setObjectName("lblPaneNote");
    for (QLabel* l : {title_, note_})
        l->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(title_);
    layout->addWidget(note_);
    layout->addStretch();
}
