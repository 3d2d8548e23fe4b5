#pragma once

#include <QString>

namespace vardolin {

// A LIKE pattern (with ESCAPE '!') that matches every text beginning with
// `text`, whose "%", "_" and "!" count as themselves.
QString likePrefix(const QString& text);

} // namespace vardolin
