// The export of parser.dll, for callers that link it or load it with GetProcAddress.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Parses the whole script command ("*Display name,,statement,,...", ANSI code page, zero
// terminated) and carries it out. Returns 1 when every statement was carried out, 0 when the
// command was rejected (nothing runs then) or an action failed. A null pointer returns 0.
unsigned char ParseScript(const char* command);

typedef unsigned char (*ParseScriptFunction)(const char* command);

#ifdef __cplusplus
}
#endif
