// A start timed from outside shows no box: its messages come out as lines
// and its questions are answered No.

#include "wiring/MessageLinePrompter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace vardolin;

namespace {

// Rewinds first, because the prompter's writes leave the position at the end; lines longer than
// the buffer arrive in pieces that are joined back.
QByteArray written(std::FILE* file)
{
    std::rewind(file);
    QByteArray text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, file))
        text += buffer;
    return text;
}

TEST(MessageLinePrompter, EachMessageIsOneLineAndEveryQuestionIsAnsweredNo)
{
    // The temporary file is closed, and so removed, through std::fclose when the pointer goes out
    // of scope.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
    ASSERT_TRUE(file);
    MessageLinePrompter prompter(file.get());
    // Each question returns false, whatever it asks.
    EXPECT_FALSE(prompter.askYesNo(QStringLiteral("Forcast"), QStringLiteral("Skal forcast oprettes?\nDet tager tid")));
    EXPECT_FALSE(prompter.askYesNoStop(QStringLiteral("Ordre"), QStringLiteral("Stop?")));
    // A confirmation's two lines are joined with " / ", and the default given does not change the
    // answer.
    EXPECT_FALSE(prompter.confirm(QStringLiteral("Slet"), QStringLiteral("Slet ordren?"), QStringLiteral("Ærø"), true));
    // Outer spaces are trimmed, and the CR LF pairs with the blank line between them become a
    // single " / ".
    prompter.error(QStringLiteral("Vardolin"), QStringLiteral("  Webshoppen kan ikke nås.\r\n\r\nTimeout  "));
    prompter.warning(QStringLiteral("Ordre"), QStringLiteral("Advarsel"));
    prompter.information(QStringLiteral("Ordre"), QStringLiteral("Besked"));
    // The file is read as UTF-8, so "Ærø" and "nås" must come through intact.
    EXPECT_EQ(QString::fromUtf8(written(file.get())),
              QStringLiteral("message: Forcast: Skal forcast oprettes? / Det tager tid\n"
                             "message: Ordre: Stop?\n"
                             "message: Slet: Slet ordren? / Ærø\n"
                             "message: Vardolin: Webshoppen kan ikke nås. / Timeout\n"
                             "message: Ordre: Advarsel\n"
                             "message: Ordre: Besked\n"));
}

} // namespace
