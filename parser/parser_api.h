// The export of parser.dll, for callers that link it or load it with GetProcAddress.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Parses the whole script command ("*Display name,,statement,,...", ANSI code page, zero
// terminated). Returns 0 at once when the command is rejected (nothing runs then; a null
// pointer too), and 1 when it is accepted: its statements then run in order on the engine's
// own thread, after those of the commands accepted before. A statement that fails while
// running stops its command and shows why in a message box titled "Quillo". While a command
// runs, at most three more wait; a further one is sound but does not run, a box titled
// "Quillo" says so, and 1 is returned (the command has no fault to report).
unsigned char ParseScript(const char* command);

typedef unsigned char (*ParseScriptFunction)(const char* command);

// Sets the language of the messages shown for the commands handed over from now on: 1 Russian,
// any other value English (the program's language index). A caller that never sets it gets
// English; the program looks it up by name, so an engine without it still serves.
void SetMessageLanguage(int language_index);

typedef void (*SetMessageLanguageFunction)(int language_index);

#ifdef __cplusplus
}
#endif
