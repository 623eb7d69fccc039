/*
 * Checks the text of the about box and the addresses behind its two links. Two clicks go through
 * one App with a different language index before each, and the form records each box as three
 * strings: the main text, the mail caption and the page caption.
 */
#include "shell/about.h"

#include <gtest/gtest.h>

#include "quillo_version.h"
#include "shell_fixture.h"

namespace quillo {
namespace {

class AboutTest : public testing::Test, public ShellFixture {};

TEST_F(AboutTest, ComposesTheBoxInTheCurrentLanguageAtEveryClick) {
    app.state.LanguageIndex = 1;
    Button7Click(app);
    app.state.LanguageIndex = 0;
    Button7Click(app);

    // Asserted, not expected: the references below index both records, and a missing one would
    // read past the end.
    ASSERT_EQ(c.Form.about.size(), 2u);
    const auto& russian = c.Form.about[0];
    EXPECT_EQ(russian[0], std::string("Quillo v" QUILLO_VERSION "\r\n\r\n") + kAuthorshipRussian +
                              "\r\nПриветики :) : " + kCredits +
                              "\r\n\r\nПасиб за тестирование!\r\n\r\n");
    EXPECT_EQ(russian[1], "Моя почта:");
    EXPECT_EQ(russian[2], "Моя страница:");

    const auto& english = c.Form.about[1];
    EXPECT_EQ(english[0], std::string("Quillo v" QUILLO_VERSION "\r\n\r\n") + kAuthorshipEnglish +
                              "\r\nGreetz 2: " + kCredits + "\r\n\r\nThanx 4 testing!\r\n\r\n");
    EXPECT_EQ(english[1], "My MaiL:");
    EXPECT_EQ(english[2], "My Page:");
}

TEST(AboutLinks, OpenTheProjectsOwnAddresses) {
    EXPECT_EQ(MailTarget(), "mailto:quillo-team@users.noreply.github.com");
    EXPECT_EQ(PageTarget(), "https://github.com/quillo-launcher/quillo");
}

}  // namespace
}  // namespace quillo
