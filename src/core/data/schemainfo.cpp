/*
 * Holds one program-wide pointer to the schema answers, without owning it.
 */
#include "schemainfo.h"

namespace {
const SchemaInfo* g_info = nullptr;
}

const SchemaInfo* CurrentSchemaInfo() { return g_info; }
void SetSchemaInfo(const SchemaInfo* info) { g_info = info; }
