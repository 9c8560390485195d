#pragma once
// Opens the mail window for a message: checks that the company's mail is set up, fills a new
// SMTPmail with the sender, server and SMTP login of the company and the given recipients,
// text, subject and attachment, and shows it modally. Returns when it has closed.
// Windows of lower libraries reach it through the openers registry (OpenerKind::MailWindow).
#include "core/ui/openers.h"

#include <QString>

void OpenMailWindow(const QString& address, const QString& text, const QString& subject, const QString& attachment);
// The registry's opener: presets Preset::MailTo, MailText, Subject, Attachment. Nothing saved.
OpenResult OpenMailWindowFor(const OpenRequest& request);

// The pause before the window opens, letting window events run (3000 ms; tests set 0).
void SetMailWindowDelay(int milliseconds);
