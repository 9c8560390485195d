#pragma once
// Wave sounds: one sound at a time, played to the end, in the background or in a loop.
// Each returns False when the file cannot be played or the system has no audio output.
// The door of the first optical drive, through the drive's own eject and close commands.
#include <QString>
#include <QStringList>

bool PlayWaveSync(const QString& file);
bool PlayWaveAsync(const QString& file);
bool PlayWaveLoop(const QString& file);
void StopSound();
// Paths need no short form here: the path itself.
QString ShortPathName(const QString& path);
// Seconds a PCM wave file lasts, from its header; 0 when it is not one.
double WaveDuration(const QString& file);

// Opens (ejects) or closes the door of the first optical drive. False after a message box that
// says that there is no drive or why the drive refused.
bool OpenCdDoor();
bool CloseCdDoor();
// The first of the device files that exists; empty when none does. By default /dev/cdrom, then
// /dev/sr0 to /dev/sr31.
QString FirstCdDrive(const QStringList& candidates = {});
// The door command on one device (empty: none found). Empty on success, else the message.
QString SetCdDoor(const QString& device, bool open);
