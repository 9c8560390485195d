#include "documentlayout.h"

const ScreenItemRule* ScreenItemRuleOf(const QList<ScreenItemRule>& rules, int item)
{
    for (const ScreenItemRule& r : rules)
        if (r.item == item)
            return &r;
    return nullptr;
}
