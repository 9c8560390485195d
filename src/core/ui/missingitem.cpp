#include "missingitem.h"

#include "dlgyesno.h"
#include "windowplacement.h"

#include <QLabel>

MissingItemAnswer AskMissingItem(const QString& question)
{
    // Over the window it speaks for (the document being saved), as a message box is.
    dlgYesNo box(OwnerWindow());
    box.answ = false;
    box.pbOnlyAdd = false;
    box.Msg->setText(question);
    box.exec();
    return {box.answ, box.cNotAsk == 1};
}
