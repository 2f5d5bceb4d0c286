#pragma once

#include <QStringList>
#include <QTextStream>

// `vorlund-board admin --data DIR COMMAND ...`: the host's moderation, on the same database as a running
// server (SQLite's locking keeps both safe). `args` are the words after "admin". Every change is appended
// to DIR/admin.log. Returns the process's exit code: 0 done, 1 nothing to do (no such shout, block or
// word), 2 refused (a usage error, a missing or foreign database; nothing is changed then).
int RunAdmin(const QStringList& args, QTextStream& out, QTextStream& err, qint64 nowSeconds);

// The usage text, also shown by `vorlund-board admin --help`.
QString AdminUsage();
