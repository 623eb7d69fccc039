// The about box and the program's authorship: every text that names the people behind Quillo
// lives here, in one place.
#pragma once

#include <string>

#include "core/app.h"

namespace quillo {

// Who made the program, shown in the caption of the main window and in the about box.
inline constexpr char kAuthorCredit[] = "by the Quillo team";
inline constexpr char kAuthorshipEnglish[] = "Made by the Quillo team, March 2024 - December 2026";
inline constexpr char kAuthorshipRussian[] = "Сделано командой Quillo, март 2024 - декабрь 2026";
// The people thanked, the same in both languages.
inline constexpr char kCredits[] = "everyone who tested the early builds, the Wine developers";
inline constexpr char kAuthorMail[] = "quillo-team@users.noreply.github.com";
inline constexpr char kAuthorPage[] = "https://github.com/quillo-launcher/quillo";

// Fixed texts of the about box window (TForm2), the same in both languages.
inline constexpr char kAboutCaption[] = "About: Quillo";
inline constexpr char kAboutOk[] = "Ok";

// The main window's caption: the program group and the author group in the same brackets.
std::string MainCaption();

// The about box's heading (Label1) for a language: 0 English, 1 Russian.
std::string AboutHeading(std::int32_t language_index);

// Composes the heading and the two link labels for LanguageIndex and shows the box modally.
void Button7Click(App& app);

// What TForm2's Label3Click and Label5Click open with the shell's "open" verb.
std::string MailTarget();
std::string PageTarget();

}  // namespace quillo
