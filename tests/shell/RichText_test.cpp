/*
 * Checks two rich-text helpers against what a real QTextEdit writes. storedPlainText must turn a
 * stored HTML document or fragment into its visible text, decoding entities and line breaks, yet
 * leave text that was never HTML exactly as typed, even when it holds angle brackets or tags.
 * htmlBodyFragment must cut the editor's full document down to the markup inside its body and pass
 * a bare fragment through unchanged.
 */
#include "shell/RichText.h"

#include <QTextEdit>

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

// The whole document the rich-text editor writes for a typed text.
QString editorDocument(const QString& typed)
{
    QTextEdit editor;
    editor.setPlainText(typed);
    return editor.toHtml();
}

TEST(RichText, StoredHtmlReadsAsItsTextAndPlainTextStaysAsTyped)
{
    const QString typed = QStringLiteral("Husk stiger & <bagindgang>\nNøgle hos Åse");
    // Guards the premise of the first case: the editor's output is a full document, not the typed
    // text itself.
    ASSERT_TRUE(editorDocument(typed).startsWith(QStringLiteral("<!DOCTYPE")));
    struct Case {
        QString stored;
        QString plain;
    };
    const Case cases[] = {
        {editorDocument(typed), typed},
        {editorDocument(QString()), QString()},
        {QStringLiteral("<p>Ring p&aring; &amp; vent<br />ved porten</p>"), QStringLiteral("Ring på & vent\nved porten")},
        {QStringLiteral("<html><body><p>Kl.&nbsp;8</p></body></html>"), QStringLiteral("Kl. 8")},
        // What users type stays as it is, signs and all.
        {typed, typed},
        {QStringLiteral("<3 fra os"), QStringLiteral("<3 fra os")},
        {QStringLiteral("a < b > c"), QStringLiteral("a < b > c")},
        {QStringLiteral("<b>fed</b> skal stå"), QStringLiteral("<b>fed</b> skal stå")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        // Prints the stored input when a case fails, since all cases share one EXPECT.
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(storedPlainText(c.stored), c.plain);
    }
}

TEST(RichText, BodyFragmentOfTheEditorsDocument)
{
    QTextEdit editor;
    editor.setHtml(QStringLiteral("<p><b>Hvid</b> dug</p>"));
    const QString fragment = htmlBodyFragment(editor.toHtml());
    EXPECT_FALSE(fragment.contains(QStringLiteral("<body"), Qt::CaseInsensitive));
    EXPECT_FALSE(fragment.contains(QStringLiteral("<style"), Qt::CaseInsensitive));
    EXPECT_TRUE(fragment.startsWith(QStringLiteral("<p")));
    EXPECT_TRUE(fragment.contains(QStringLiteral("Hvid")));
    // A fragment with no body wrapper comes back as it went in.
    EXPECT_EQ(htmlBodyFragment(QStringLiteral("<p>kun</p>")), QStringLiteral("<p>kun</p>"));
}

} // namespace
