/*
 * Hands out one shared table of client-library functions, built on first use, and turns a library
 * that failed to resolve into a statement DbError.
 */
#include "shell/ClientLibrary.h"

#include "shell/Database.h"

namespace vardolin {

const ClientLibrary& clientLibrary()
{
    static const ClientLibrary functions;
    return functions;
}

const ClientLibrary& checkedClientLibrary(const QString& sql)
{
    const ClientLibrary& functions = clientLibrary();
    if (!functions.library.isComplete()) {
        const QString text = functions.library.errorText();
        // The error has code 0 and the library's own text as its server text, so callers handle it
        // as they would a failed statement.
        throw DbError(DbError::Kind::Statement, QStringLiteral("Databasefejl: %1").arg(text), text, 0, sql);
    }
    return functions;
}

} // namespace vardolin
