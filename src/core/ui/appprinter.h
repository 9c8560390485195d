#pragma once
// The one printer of the application: Page Setup, the printer dialog and every print job
// start from it, so a choice made in one is seen by the others.
class QPrinter;

// Created on first use (high resolution, the system's default printer when there is one).
QPrinter& AppPrinter();
