#pragma once

#include <QString>
#include <QVariant>

namespace vardolin {

// A LIKE pattern (with ESCAPE '!') that matches every text beginning with
// `text`, whose "%", "_" and "!" count as themselves.
QString likePrefix(const QString& text);

// A text for a text column: never NULL, an empty text stays empty.
QVariant textValue(const QString& text);

} // namespace vardolin
