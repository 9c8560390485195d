#pragma once
// Wave sounds: one sound at a time, played to the end, in the background or in a loop.
// Each returns False when the file cannot be played or the system has no audio output.
// Not supported: the CD drive door (no counterpart on this platform).
#include <QString>

bool PlayWaveSync(const QString& file);
bool PlayWaveAsync(const QString& file);
bool PlayWaveLoop(const QString& file);
void StopSound();
// Paths need no short form here: the path itself.
QString ShortPathName(const QString& path);
// Seconds a PCM wave file lasts, from its header; 0 when it is not one.
double WaveDuration(const QString& file);
