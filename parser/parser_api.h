// The export of parser.dll, for callers that link it or load it with GetProcAddress.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Parses the whole script command ("*Display name,,statement,,...", ANSI code page, zero
// terminated). Returns 0 at once when the command is rejected (nothing runs then; a null
// pointer too), and 1 when it is accepted: its statements then run in order on the engine's
// own thread, after those of the commands accepted before. A statement that fails while
// running stops its command and shows why in a message box titled "Quillo".
unsigned char ParseScript(const char* command);

typedef unsigned char (*ParseScriptFunction)(const char* command);

#ifdef __cplusplus
}
#endif
