#include "registry.h"

QString ReadRegistryString(long /*root*/, const QString& /*keyPath*/, const QString& /*valueName*/)
{
    return QString();
}
