#pragma once
// The one printer of the application: Page Setup, the printer dialog and every print job
// start from it, so a choice made in one is seen by the others.
#include <memory>

class QPrinter;

// Created on first use (high resolution, the system's default printer when there is one).
QPrinter& AppPrinter();

// A new printer set up as the given one (device, output file and format, paper, margins,
// orientation, resolution, colour, duplex, paper source, page order, copies), for one print job
// that must not change the application's printer.
std::unique_ptr<QPrinter> CopyOfPrinter(const QPrinter& printer);
