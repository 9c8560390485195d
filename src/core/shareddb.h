#pragma once
// The shared company connection that the lookup, combo, numbering and line routines run on
// unless given another connection.
class Connection;

// *DbConnection; AppError 3704 when none is open.
Connection& SharedDb();
