/*
 * Keeps each text in both languages as one row of a table, and finds it by using the TextId's
 * value as the row number. The table and the enum therefore have to change together, row for
 * enumerator.
 */
#include "core/texts.h"

#include <cstddef>

namespace quillo {

namespace {

struct Entry {
    const char* english;
    const char* russian;
};

// One line per TextId, in its order.
constexpr Entry kTexts[] = {
    {"Start", "Старт"},
    {"Waiting...", "Ожидание"},
    {"Record", "Запись"},
    {"Recording...", "Записывается"},
    {"Deleting", "Удаление"},
    {"Do you really want to delete this symbol?", "Действительно хотите удалить символ?"},
    {"Parse error! To correct this error\r\ninstall standart Parser.dll!",
     "Ошибка Parser'а! Чтобы избежать этой ошибки,\r\nпоставьте стандартный Parser.dll!"},
    {"holds characters that the system's code page cannot represent, so the script command "
     "was not run.",
     "содержит символы, которых нет в кодовой странице системы, поэтому команда скрипта не "
     "выполнена."},
    {"Excluded programs", "Программы-исключения"},
    {"Excluded programs...", "Программы-исключения..."},
    {"Exclude ", "Исключить "},
    {"Exclude the program in front", "Исключить программу на переднем плане"},
    {"&Programs where the gesture button stays the program's own:",
     "&Программы, в которых кнопка жестов остаётся за программой:"},
    {"&Remove", "&Удалить"},
    {"Programs with a &window:", "Программы с &окном:"},
    {"&Add", "&Добавить"},
    {"&Name or path:", "&Имя или путь:"},
    {"&Browse...", "О&бзор..."},
    {"Close", "Закрыть"},
    {"Programs|*.exe|All files|*.*", "Программы|*.exe|Все файлы|*.*"},
};
// ExcludedFilter must stay the last enumerator for this count to hold: its value 19 plus 1 matches
// the 20 rows. Only the number of rows is checked, so a new text needs its row at the same
// position as its enumerator.
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) ==
                  static_cast<std::size_t>(TextId::ExcludedFilter) + 1,
              "one line per TextId");

}  // namespace

// Returns a pointer to a string literal, valid for the whole run and not to be freed.
const char* Text(TextId id, int language_index) {
    const Entry& entry = kTexts[static_cast<std::size_t>(id)];
    return language_index == 1 ? entry.russian : entry.english;
}

}  // namespace quillo
