/*
 * Checks the EAN-13 validation: ean13Problem returns the notice for a typed number, or nothing
 * when it is sound, and checkEAN13 shows that notice through the prompter only when there is one.
 */
#include "masterdata/Ean13.h"

#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

TEST(CheckEAN13, NoticesOnlyWhatIsWrong)
{
    const QString tooShort = QStringLiteral("Der er fejl på EAN nummeret! Ikke cifre nok!!");
    const QString wrong = QStringLiteral("Der er fejl på EAN nummeret!");
    struct Case {
        const char* typed;
        QString notice; // empty: sound
    };
    // Under EAN-13, 579000000000 weighs to 5+21+9 = 35, so its check digit is 5 and ...006 is
    // wrong; blank input, a trailing space and all zeros pass, while a leading space or a letter
    // counts as wrong, not too short.
    const Case cases[] = {
        {"5790000000005", ""},       {"4006381333931", ""},        {"5790000000005 ", ""},
        {"5790000000006", wrong},    {"579", tooShort},            {"57900000000051", tooShort},
        {"57900000O0005", wrong},    {"579000000000A", wrong},     {" 579000000000", wrong},
        {"", ""},                    {"   ", ""},                   {"0000000000000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ean13Problem(QString::fromUtf8(c.typed)).value_or(QString()), c.notice);
    }
    test::ScriptedPrompter prompter;
    checkEAN13(QStringLiteral("579"), prompter);
    checkEAN13(QStringLiteral("5790000000005"), prompter);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().front().text, tooShort);
}

} // namespace
