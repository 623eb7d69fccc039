/*
 * Composes the main window's caption and the about box's texts from the constants in the header.
 * Button7Click takes the language from the session state, and the heading and the link labels are
 * both chosen through TextsFor, so they agree.
 */
#include "shell/about.h"

#include "model/session_state.h"

namespace quillo {

namespace {

struct AboutTexts {
    const char* authorship;
    const char* greeting;
    const char* thanks;
    const char* mail_label;
    const char* page_label;
};

constexpr AboutTexts kEnglish{kAuthorshipEnglish, "Greetz 2: ", "\r\n\r\nThanx 4 testing!\r\n\r\n",
                              "My MaiL:", "My Page:"};
constexpr AboutTexts kRussian{kAuthorshipRussian,
                              "Приветики :) : ", "\r\n\r\nПасиб за тестирование!\r\n\r\n",
                              "Моя почта:", "Моя страница:"};

// 0 gives English and every other index Russian, as in LanguageTexts.
const AboutTexts& TextsFor(std::int32_t language_index) {
    return language_index == 0 ? kEnglish : kRussian;
}

}  // namespace

std::string MainCaption() {
    return std::string("-=::[") + kProgramTitle + "]::=-" + "-=::[" + kAuthorCredit + "]::=-";
}

std::string AboutHeading(std::int32_t language_index) {
    const AboutTexts& t = TextsFor(language_index);
    // The first operand has to be a std::string: two plain character arrays cannot be joined with
    // +.
    return std::string(kProgramTitle) + "\r\n\r\n" + t.authorship + "\r\n" + t.greeting + kCredits +
           t.thanks;
}

void Button7Click(App& app) {
    const AboutTexts& t = TextsFor(app.state.LanguageIndex);
    app.ui.Form.ShowAbout(AboutHeading(app.state.LanguageIndex), t.mail_label, t.page_label);
}

std::string MailTarget() {
    return std::string("mailto:") + kAuthorMail;
}

std::string PageTarget() {
    return kAuthorPage;
}

}  // namespace quillo
