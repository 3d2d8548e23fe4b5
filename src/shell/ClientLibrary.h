#pragma once

// The functions of the MariaDB client library that Qt's MySQL driver runs
// on, for the code that works on the driver's connection or results
// directly (the forecast's bulk work, the long lists' reading, the rows
// Database::readRows hands on as they come). They are taken from the copy
// the driver loaded for its connection (or loaded here when first needed):
// the program does not link the library itself, so that a start need not
// load it, and the TLS libraries it brings, before the first window shows.

#include "platform/SharedLibrary.h"

#include <QString>

#include <mariadb/mysql.h>

namespace vardolin {

struct ClientLibrary {
    SharedLibrary library{"libmariadb.so.3"};
    VARDOLIN_LIBRARY_FUNCTION(, mariadb_get_infov);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_affected_rows);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_errno);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_error);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_fetch_field_direct);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_fetch_lengths);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_fetch_row);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_field_count);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_free_result);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_num_fields);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_num_rows);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_query);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_real_query);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_set_local_infile_default);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_set_local_infile_handler);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_stmt_attr_set);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_stmt_bind_param);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_stmt_bind_result);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_stmt_close);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_stmt_errno);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_stmt_error);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_stmt_execute);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_stmt_fetch);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_stmt_fetch_column);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_stmt_field_count);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_stmt_free_result);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_stmt_init);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_stmt_prepare);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_stmt_result_metadata);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_store_result);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_use_result);
    VARDOLIN_LIBRARY_FUNCTION(, mysql_warning_count);
};

// The functions, resolved once; only where checkedClientLibrary succeeded
// before.
const ClientLibrary& clientLibrary();

// The functions, or a DbError naming the library (for the statement `sql`)
// when it or one of its functions is missing.
const ClientLibrary& checkedClientLibrary(const QString& sql);

} // namespace vardolin
