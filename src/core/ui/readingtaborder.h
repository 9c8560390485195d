#pragma once
// The Tab order of a window taken from where its controls stand, in the order a person reads
// them: Tab goes through each frame (any container of controls) whole before the next block,
// down a column of fields (fields of one left edge and width, one under another) before the
// next block, and takes the blocks of a container left to right where they stand beside each
// other, else from the top down. A field is a box with what touches it on its line (the check
// box before it, its button after it), taken left to right.
//
// Does not: change what a control does with Tab inside itself (a grid's cells), nor which
// control has the focus. Controls hidden when the order is set keep their place until it is
// set again (the text fitting sets it after every fitting of a window, see wholetexts.h).
class QWidget;

void SetReadingTabOrder(QWidget* window);
