/*
 * Keeps the engine's failure sentences as pairs of English and Russian texts and fills in their
 * placeholders. FailureText uses the MessageId as the index into the table, picks the language and
 * copies the text byte by byte, swapping %1 to %9 for the caller's arguments. The table is
 * constant and each call builds its own string, so calls share no changing state.
 */
#include "script_messages.h"

#include <cstddef>

namespace quillo::script {

namespace {

struct Entry {
    const char* english;
    const char* russian;
};

// One line per MessageId, in its order.
constexpr Entry kMessages[] = {
    {"\"%1\" (statement %2 of \"%3\") could not be carried out.",
     "Не удалось выполнить \"%1\" (оператор %2 команды \"%3\")."},
    {"\"%1\" (statement %2 of \"%3\") could not be carried out: %4",
     "Не удалось выполнить \"%1\" (оператор %2 команды \"%3\"): %4"},
    {"The script command \"%1\" stopped unexpectedly.",
     "Команда скрипта \"%1\" неожиданно прервалась."},
    {"\"%1\" is no character of the system's code page",
     "\"%1\" не является символом кодовой страницы системы"},
    {"the text holds bytes that are no character of the system's code page",
     "в тексте есть байты, не являющиеся символами кодовой страницы системы"},
    {"the system took %1 of %2 key events; the keys pressed were released",
     "система приняла %1 из %2 событий клавиатуры; нажатые клавиши отпущены"},
    {"\"%1\" was not run: Quillo is still busy with the commands drawn before it.",
     "Команда \"%1\" не выполнена: Quillo ещё занят командами, начертанными до неё."},
};
// Compares the number of rows with the last id, not their order. An id added after QueueFull has
// to replace it here, or the check passes without a row for it.
static_assert(sizeof(kMessages) / sizeof(kMessages[0]) ==
                  static_cast<std::size_t>(MessageId::QueueFull) + 1,
              "one line per MessageId");

}  // namespace

std::string FailureText(MessageId id, int language_index, std::initializer_list<std::string> args) {
    const Entry& entry = kMessages[static_cast<std::size_t>(id)];
    const std::string text = language_index == 1 ? entry.russian : entry.english;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // For "%2" n is 1, the second argument. A placeholder without an argument stays in the
        // text as written.
        const std::size_t n = static_cast<std::size_t>(next - '1');
        if (text[i] == '%' && next >= '1' && next <= '9' && n < args.size()) {
            out += *(args.begin() + n);  // arguments are put in once, never scanned again
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace quillo::script
