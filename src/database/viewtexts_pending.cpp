// View groups whose texts are not written yet; each file of texts replaces its stub here.
#include "viewregistry.h"

