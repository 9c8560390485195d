/*
 * Narrows CodePageOfCharset's answer to a fixed range; the form without an argument reads
 * MainCharset at each call.
 */
#include "templatecodepage.h"

#include "core/appstate.h"
#include "core/localeids.h"

int TemplateFileCodePage(long charset)
{
    const long page = CodePageOfCharset(charset);
    return page >= 1250 && page <= 1257 ? int(page) : 1252;
}

int TemplateFileCodePage() { return TemplateFileCodePage(MainCharset); }
