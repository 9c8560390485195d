#pragma once
// The Tab order of a window taken from where its controls stand, in the order a person reads
// them: row by row, left to right, within a block; each block taken whole, the blocks in
// reading order. A block is a frame (any container of controls); a stack of boxes without
// captions of their own (the lines of an address), gone down; or a part of the window that a
// clear gutter (a strip no control or caption crosses) parts from the rest, from the top of its
// container down (the customer window's parent, type and contact beside its names). A field is
// a box with what touches it on its line (the check box before it, its button after it), taken
// left to right. A caption, or a command button standing as one ("Caption Font"), goes with the
// box after it; boxes under headings are a table, read row by row. Frames standing one under
// another are a column, read as one block: what stands beside them comes before or after them,
// never between. The window's own commands (OK, Cancel, Help: its buttons standing alone, not
// between other controls of their line, or a bar of buttons) come after its last box or check
// box, wherever they stand.
//
// Does not: change what a control does with Tab inside itself (a grid's cells), nor which
// control has the focus. Controls hidden when the order is set keep their place until it is
// set again (the text fitting sets it after every fitting of a window, see wholetexts.h).
class QWidget;

void SetReadingTabOrder(QWidget* window);
