/*
 * Tests what the program saves when it closes. saveSettingsAtClose compares the window rectangle
 * with the PLAS section of the settings file. A changed size and a changed place are each asked
 * about, size first, and new values are stored only on yes. Except on an idle close, which writes
 * and asks nothing, the set section's printpass and afdeling are written and other sections are
 * kept. A missing file is compared against defaults and created, and a path that cannot be read or
 * written is passed over silently. shouldIdleClose's limit and check interval are tested too.
 */
#include "shell/IniFile.h"
#include "shell/ProgramClose.h"

#include "support/ScriptedPrompter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vardolin;
using test::ScriptedPrompter;

namespace {

// Compared exactly with the shown prompts, so they must match them character for character.
const QString kSizeCaption = QStringLiteral("Ændret størelse");
const QString kSizeText = QStringLiteral("Vil du gemme ny størelse på programmets brugerflade?");
const QString kPlaceCaption = QStringLiteral("Ændret placering");
const QString kPlaceText = QStringLiteral("Vil du gemme ny placering af programmets brugerflade?");

class ProgramCloseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("setings.ini"));
        // CRLF lines. PLAS maps to a QRect as venstre to x, top to y, bred to width and hoj to
        // height, so the starting window is QRect(455, 236, 1100, 750).
        write("[IPAD]\r\nip=10.0.0.1\r\n[PLAS]\r\nhoj=750\r\nbred=1100\r\nvenstre=455\r\ntop=236\r\n"
              "[set]\r\nprintpass=1\r\nafdeling=\r\n");
    }

    void write(const QByteArray& bytes)
    {
        QFile f(path);
        // An ASSERT in a void helper ends only this helper, not the test that called it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray bytes() const
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // A file that cannot be loaded reads as an empty IniFile, so plas then returns -1.
    IniFile ini() const { return IniFile::load(path).value_or(IniFile()); }
    int plas(const char* key) const
    {
        return ini().intValue(QStringLiteral("PLAS"), QString::fromLatin1(key), -1);
    }

    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
};

TEST_F(ProgramCloseTest, IdleCloseWritesNothingAndAsksNothing)
{
    const QByteArray before = bytes();
    // The third argument true marks an idle close: no prompt and not one byte changed.
    saveSettingsAtClose(path, QRect(0, 0, 800, 600), true, 0, QStringLiteral("Nord"), prompter);
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(bytes(), before);
}

TEST_F(ProgramCloseTest, UnchangedWindowAsksNothingButWritesTheWorkstationSettings)
{
    // Matches PLAS exactly, so nothing is asked, yet printpass becomes 0 and afdeling is written
    // while the IPAD section stays.
    saveSettingsAtClose(path, QRect(455, 236, 1100, 750), false, 0, QStringLiteral("Køkken"),
                        prompter);
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(ini().intValue(QStringLiteral("set"), QStringLiteral("printpass"), -1), 0);
    EXPECT_EQ(ini().value(QStringLiteral("set"), QStringLiteral("afdeling")),
              QStringLiteral("Køkken"));
    EXPECT_EQ(ini().value(QStringLiteral("IPAD"), QStringLiteral("ip")), QStringLiteral("10.0.0.1"));
}

TEST_F(ProgramCloseTest, ChangedSizeOrPlaceIsAskedAndStoredOnYes)
{
    struct Case {
        const char* what;
        QRect rect;
        std::initializer_list<bool> answers;
        QStringList questions; // captions, in order
        int hoj, bred, venstre, top;
    };
    // Size is asked before place. In "both, Yes and No" the rect (20,236,1000,700) stores height
    // 700 and width 1000 but keeps left 455 and top 236. A change of height alone counts as a size
    // change.
    const Case cases[] = {
        {"size, Yes", QRect(455, 236, 1280, 900), {true}, {kSizeCaption}, 900, 1280, 455, 236},
        {"size, No", QRect(455, 236, 1280, 900), {false}, {kSizeCaption}, 750, 1100, 455, 236},
        {"height only", QRect(455, 236, 1100, 748), {true}, {kSizeCaption}, 748, 1100, 455, 236},
        {"place, Yes", QRect(0, 10, 1100, 750), {true}, {kPlaceCaption}, 750, 1100, 0, 10},
        {"place, No", QRect(0, 10, 1100, 750), {false}, {kPlaceCaption}, 750, 1100, 455, 236},
        {"both, Yes and No", QRect(20, 236, 1000, 700), {true, false},
         {kSizeCaption, kPlaceCaption}, 700, 1000, 455, 236},
        {"both, No and Yes", QRect(20, 30, 1000, 700), {false, true},
         {kSizeCaption, kPlaceCaption}, 750, 1100, 20, 30},
    };
    for (const Case& c : cases) {
        // The starting file is rewritten and the prompter cleared for each case, since the
        // previous case may have saved new values.
        SetUp();
        prompter.clear();
        prompter.answer(c.answers);
        saveSettingsAtClose(path, c.rect, false, 1, QString(), prompter);

        QStringList captions;
        for (const auto& shown : prompter.shown()) {
            EXPECT_EQ(shown.kind, ScriptedPrompter::Kind::Question) << c.what;
            EXPECT_EQ(shown.text, shown.caption == kSizeCaption ? kSizeText : kPlaceText)
                << c.what;
            captions.append(shown.caption);
        }
        EXPECT_EQ(captions, c.questions) << c.what;
        // Every scripted answer was used, so no question was missing and none was answered twice.
        EXPECT_FALSE(prompter.unusedAnswers()) << c.what;
        EXPECT_EQ(plas("hoj"), c.hoj) << c.what;
        EXPECT_EQ(plas("bred"), c.bred) << c.what;
        EXPECT_EQ(plas("venstre"), c.venstre) << c.what;
        EXPECT_EQ(plas("top"), c.top) << c.what;
    }
}

TEST_F(ProgramCloseTest, WithoutAFileTheDefaultsAreComparedAndTheFileIsCreated)
{
    QFile::remove(path);
    // With no file, the rect matches the defaults, so nothing is asked and the new file holds only
    // the set section.
    saveSettingsAtClose(path, QRect(455, 236, 1100, 750), false, 1, QStringLiteral("Syd"),
                        prompter);
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(bytes(), QByteArray("[set]\r\nprintpass=1\r\nafdeling=Syd\r\n"));
}

TEST_F(ProgramCloseTest, AFileThatCannotBeWrittenIsSwallowed)
{
    // The settings path lies below a plain file, so nothing can be created there.
    const QString blocked = path + QStringLiteral("/setings.ini");
    // The path runs through a plain file, so the save cannot create it; it must fail quietly and
    // ask nothing.
    saveSettingsAtClose(blocked, QRect(0, 0, 640, 480), false, 1, QString(), prompter);
    EXPECT_TRUE(prompter.shown().isEmpty());

    // A settings path that is a folder cannot be read: it is left alone.
    saveSettingsAtClose(dir.path(), QRect(0, 0, 640, 480), false, 1, QString(), prompter);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST(IdleClose, ClosesOnlyAfterMoreThan17000Seconds)
{
    // Closes only strictly above 17000 seconds: 17000 itself does not close, and 17001 does.
    EXPECT_FALSE(shouldIdleClose(0));
    EXPECT_FALSE(shouldIdleClose(16'999));
    EXPECT_FALSE(shouldIdleClose(17'000));
    EXPECT_TRUE(shouldIdleClose(17'001));
    EXPECT_EQ(kIdleCheckIntervalMs, 10'000);
}

} // namespace
