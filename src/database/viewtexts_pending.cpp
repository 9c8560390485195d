// View groups whose texts are not written yet; each file of texts replaces its stub here.
#include "viewregistry.h"

QHash<QString, ViewText> StockViewTexts() { return {}; }
QHash<QString, ViewText> BalanceViewTexts() { return {}; }
QHash<QString, ViewText> PaymentViewTexts() { return {}; }
QHash<QString, ViewText> DocumentViewTexts() { return {}; }
QHash<QString, ViewText> ReportViewTexts() { return {}; }
