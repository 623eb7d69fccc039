/*
 * Checks the window's English (index 0) and Russian (index 1) texts at two levels. The table tests
 * read the stored texts directly and compare the two languages entry by entry. The fixture tests
 * select a language through the Lang control and its change handler, then read what the controls
 * and menus show. Texts() gathers those into one list, so a whole language can be compared at
 * once.
 */
#include "shell/localisation.h"

#include <gtest/gtest.h>

#include "core/texts.h"
#include "shell_fixture.h"

namespace quillo {
namespace {

class LocalisationTest : public testing::Test, public ShellFixture {
protected:
    // Every localised hint and caption of the window and its two menus, in table order.
    std::vector<std::string> Texts() const {
        // 19 hints and 17 captions, 36 in all. The menus below add four items and five, which
        // makes 45.
        std::vector<std::string> t = {
            c.List2.hint,       c.List1.hint,        c.MSL.hint,         c.Lang.hint,
            c.Button1.hint,     c.Button2.hint,      c.Button3.hint,     c.Button4.hint,
            c.Button5.hint,     c.Button6.hint,      c.CB2.hint,         c.UseMouse.hint,
            c.UseLeft.hint,     c.UseRight.hint,     c.UseMiddle.hint,   c.Button7.hint,
            c.SE.hint,          c.CheckBox1.caption, c.Label1.caption,   c.Button1.caption,
            c.Button2.caption,  c.Button3.caption,   c.Button4.caption,  c.Button5.caption,
            c.Button6.caption,  c.CB2.caption,       c.UseMouse.caption, c.UseLeft.caption,
            c.UseRight.caption, c.UseMiddle.caption, c.Button7.caption,  c.CheckBox2.caption,
            c.CheckBox3.hint,   c.CheckBox3.caption, c.Button8.hint,     c.Button8.caption};
        t.insert(t.end(), c.PM.captions.begin(), c.PM.captions.end());
        t.insert(t.end(), c.Act.captions.begin(), c.Act.captions.end());
        return t;
    }
    void Choose(int item) {
        // The index is set first because the handler is called by hand and has to find the new
        // choice in place.
        c.Lang.SetItemIndex(item);
        c.Lang.onChange();
    }
};

TEST(LanguageTables, EveryEntryHasATextInBothLanguages) {
    const LanguageTable& en = LanguageTexts(0);
    const LanguageTable& ru = LanguageTexts(1);
    for (std::size_t i = 0; i < kHintCount; ++i) {
        EXPECT_FALSE(en.hints[i].empty()) << "hint " << i;
        EXPECT_FALSE(ru.hints[i].empty()) << "hint " << i;
        // A text copied untranslated into the other table fails here, so a new entry needs wording
        // that differs between the languages.
        EXPECT_NE(en.hints[i], ru.hints[i]) << "hint " << i;
    }
    for (std::size_t i = 0; i < kCaptionCount; ++i) {
        EXPECT_FALSE(en.captions[i].empty()) << "caption " << i;
        EXPECT_FALSE(ru.captions[i].empty()) << "caption " << i;
        EXPECT_NE(en.captions[i], ru.captions[i]) << "caption " << i;
    }
    // A new hint or caption changes these totals, and Texts() has to gain the matching control
    // too.
    EXPECT_EQ(kHintCount, 19u);
    EXPECT_EQ(kCaptionCount, 24u);  // 17 controls and 7 menu items
}

TEST(LanguageTables, EveryMessageHasARussianText) {
    // The loop takes the ids as running from 0 without gaps up to ExcludedFilter. An id added
    // behind that one needs this bound moved.
    for (int id = 0; id <= static_cast<int>(TextId::ExcludedFilter); ++id) {
        const std::string english = Text(static_cast<TextId>(id), 0);
        const std::string russian = Text(static_cast<TextId>(id), 1);
        EXPECT_FALSE(english.empty()) << "text " << id;
        EXPECT_NE(english, russian) << "text " << id;
    }
}

TEST_F(LocalisationTest, SwitchingToRussianAndBackRestoresEveryEnglishText) {
    // Choosing English first makes the handler write the baseline, so the last comparison is
    // between two results of the same path.
    Choose(0);
    const std::vector<std::string> english = Texts();
    // and the tray menu's two items for the excluded programs
    ASSERT_EQ(english.size(), kHintCount + kCaptionCount + 2);
    for (const std::string& text : english) EXPECT_FALSE(text.empty());

    Choose(1);
    const std::vector<std::string> russian = Texts();
    EXPECT_EQ(app.state.LanguageIndex, 1);
    // Index i means the same control or menu item in both lists, since Texts() reads in a fixed
    // order and the menus keep their item counts.
    for (std::size_t i = 0; i < english.size(); ++i) EXPECT_NE(russian[i], english[i]) << i;

    Choose(0);
    EXPECT_EQ(app.state.LanguageIndex, 0);
    EXPECT_EQ(Texts(), english);
}

// Two texts swapped between controls would still survive the round trip above, so this test ties
// particular texts to particular controls.
TEST_F(LocalisationTest, ControlsAndMenuItemsGetTheirOwnTexts) {
    Choose(1);
    EXPECT_EQ(c.Label1.caption, "Масштаб символа:");
    EXPECT_EQ(c.CheckBox2.caption, "Зажигание");
    EXPECT_EQ(c.PM.captions,
              (std::vector<std::string>{"Восстановить", "Исключить программу на переднем плане",
                                        "Программы-исключения...", "Выход"}));
    EXPECT_EQ(c.Act.captions,
              (std::vector<std::string>{"Файл", "Команда", "Своё", "Письмо", "Ссылка"}));
    Choose(0);
    EXPECT_EQ(c.UseRight.hint, "To enter symbol use right mouse button");
    EXPECT_EQ(c.Act.captions,
              (std::vector<std::string>{"File", "Command", "Custom", "Mail", "Link"}));
    // Not localised: the two boxes without hints.
    EXPECT_TRUE(c.CheckBox1.hint.empty());
    EXPECT_TRUE(c.CheckBox2.hint.empty());
}

// With no recognition waiting and no recording running, the two buttons get their idle
// captions, whatever they showed before.
TEST_F(LocalisationTest, SetsTheIdleButtonCaptionsWhenNoLoopRuns) {
    // These captions are planted without any loop running, so the handler has to go by the
    // program's state and not by what the buttons show.
    c.Button1.caption = "Waiting...";
    c.Button2.caption = "Recording...";
    Choose(1);
    EXPECT_EQ(c.Button1.caption, "Старт");
    EXPECT_EQ(c.Button2.caption, "Запись");
}

}  // namespace
}  // namespace quillo
