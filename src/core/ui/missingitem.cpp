#include "missingitem.h"

#include "dlgyesno.h"

#include <QLabel>

MissingItemAnswer AskMissingItem(const QString& question)
{
    dlgYesNo box;
    box.answ = false;
    box.pbOnlyAdd = false;
    box.Msg->setText(question);
    box.exec();
    return {box.answ, box.cNotAsk == 1};
}
