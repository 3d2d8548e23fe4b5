#pragma once

#include <QString>

namespace vardolin {

// The inside of the <body> of an HTML document as the rich-text editor
// writes it (the whole text when it has no body): what an HTML column holds.
QString htmlBodyFragment(const QString& documentHtml);

// A typed text as plain text. Columns of typed text (the order text, the
// packing-slip note) once held the editor's whole HTML document or an HTML
// fragment; such a value gives its text, line breaks kept. Anything else is
// returned as it stands.
QString storedPlainText(const QString& stored);

} // namespace vardolin
