#pragma once

// Internal to the payroll layer: the SQLite module that shows a Paradox
// table of the folder as a virtual table ("paradox").

struct sqlite3;

namespace payroll {

class SqlEngine;

inline constexpr char kParadoxModule[] = "paradox";

// Registers the module on a connection; the engine finds the tables.
int registerParadoxModule(sqlite3 *db, SqlEngine *engine);

}  // namespace payroll
