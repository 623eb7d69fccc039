/*
 * Holds the interface texts in both languages and puts the chosen ones on the controls. Build
 * fills one table per language, LanguageTexts keeps the two and hands out one, and LangChange
 * stores the selected language, then copies the texts into the main window and its menus. Some
 * captions depend on more than the language: the recogniser's button, the recorder's button and
 * the tray's exclusion items are worked out from the program's current state. The layout is redone
 * last, when all captions are known.
 */
#include "shell/localisation.h"

#include <string>

#include "core/recogniser_state.h"
#include "core/texts.h"
#include "shell/excluded_dialog.h"
#include "shell/main_form_layout.h"

namespace quillo {

namespace {

// One text in both languages, English first; the braces in Build rely on that order. The table
// keeps only views, so the characters must live as long as the table, which string literals do.
struct Entry {
    std::string_view english;
    std::string_view russian;
};

// Both languages side by side, so that no entry can be missing from one of them.
LanguageTable Build(bool russian) {
    // Starts with empty views: a target that gets no line below would show an empty text, without
    // an error from the compiler.
    LanguageTable t{};
    // The target's position in its enum is its index in the array. Lang is the fourth HintTarget,
    // so Build(true) puts "Язык" into hints[3].
    auto hint = [&](HintTarget target, Entry e) {
        t.hints[static_cast<std::size_t>(target)] = russian ? e.russian : e.english;
    };
    // The same for captions, which have an enum and an array of their own: Button1 is 0-based
    // entry 2 here but 4 among the hints, so the two kinds of target must not be mixed.
    auto caption = [&](CaptionTarget target, Entry e) {
        t.captions[static_cast<std::size_t>(target)] = russian ? e.russian : e.english;
    };

    hint(HintTarget::List2, {"File and commands list", "Список команд и файлов"});
    hint(HintTarget::List1, {"Number of command (symbol)", "Номер команды (символа)"});
    hint(HintTarget::MSL, {"Command list", "Список команд"});
    hint(HintTarget::Lang, {"Language", "Язык"});
    hint(HintTarget::Button1, {"Symbol recognizing", "Вводится ли символ"});
    hint(HintTarget::Button2, {"Create new symbol", "Создание нового символа"});
    hint(HintTarget::Button3, {"Delete symbol and command", "Удаление команды и символа"});
    hint(HintTarget::Button4, {"Hide main window", "Убрать окно"});
    hint(HintTarget::Button5, {"Add new command to list", "Добавить новую команду в список"});
    hint(HintTarget::Button6, {"Delete command from list", "Удалить команду из списка"});
    hint(HintTarget::CB2, {"Set direction or record mouse moves",
                           "Указываете мышью направление, иначе записываются сами движения"});
    hint(HintTarget::UseMouse, {"Use mouse buttons or not", "Использовать кнопки мыши"});
    hint(HintTarget::UseLeft,
         {"To enter symbol use left mouse button", "Для ввода использовать левую кнопку мыши"});
    hint(HintTarget::UseRight,
         {"To enter symbol use right mouse button", "Для ввода использовать правую кнопку мыши"});
    hint(HintTarget::UseMiddle,
         {"To enter symbol use middle mouse button", "Для ввода использовать среднюю кнопку мыши"});
    hint(HintTarget::Button7, {"Who made it?", "Кто это сделал?"});
    hint(HintTarget::SE, {"Symbol scale", "Масштаб отображения символа"});
    hint(HintTarget::CheckBox3, {"Show the stroke and what it will launch while drawing",
                                 "Показывать след и то, что будет запущено, пока рисуете"});
    hint(HintTarget::Button8, {"Programs where the gesture button stays the program's own",
                               "Программы, в которых кнопка жестов остаётся за программой"});

    caption(CaptionTarget::CheckBox1, {"Autoload", "Автозагрузка"});
    caption(CaptionTarget::Label1, {"Symbol Scale:", "Масштаб символа:"});
    // The idle captions of the recogniser's and the recorder's buttons, as those show them.
    caption(CaptionTarget::Button1, {Text(TextId::StartCaption, 0), Text(TextId::StartCaption, 1)});
    // Only the idle text goes into the table; LangChange shows another one while a recording runs.
    caption(CaptionTarget::Button2,
            {Text(TextId::RecordCaption, 0), Text(TextId::RecordCaption, 1)});
    caption(CaptionTarget::Button3, {"Delete", "Удалить"});
    caption(CaptionTarget::Button4, {"Hide", "Скрыть"});
    caption(CaptionTarget::Button5, {"Add", "Добавить"});
    caption(CaptionTarget::Button6, {"Delete", "Удалить"});
    caption(CaptionTarget::CB2, {"Advanced Record", "Точная запись"});
    caption(CaptionTarget::UseMouse, {"Use mouse button", "Использовать кнопки мыши"});
    caption(CaptionTarget::UseLeft, {"Left", "Левая"});
    caption(CaptionTarget::UseRight, {"Right", "Правая"});
    caption(CaptionTarget::UseMiddle, {"Middle", "Средняя"});
    // From here to N5 the targets are menu items, which LangChange addresses by their position in
    // the menu.
    caption(CaptionTarget::Restore1, {"Restore", "Восстановить"});
    caption(CaptionTarget::Exit1, {"Exit", "Выход"});
    caption(CaptionTarget::N1, {"File", "Файл"});
    caption(CaptionTarget::N2, {"Command", "Команда"});
    caption(CaptionTarget::N3, {"Custom", "Своё"});
    caption(CaptionTarget::N4, {"Mail", "Письмо"});
    caption(CaptionTarget::N5, {"Link", "Ссылка"});
    caption(CaptionTarget::Button7, {"About", "О программе"});
    caption(CaptionTarget::CheckBox2, {"Fading", "Зажигание"});
    caption(CaptionTarget::CheckBox3, {"Trail", "След"});
    // The same text as the tray item that opens the dialog, so the button and the item cannot come
    // to differ.
    caption(CaptionTarget::Button8,
            {Text(TextId::ExcludedMenuItem, 0), Text(TextId::ExcludedMenuItem, 1)});
    return t;
}

}  // namespace

const LanguageTable& LanguageTexts(std::int32_t language_index) {
    // Both tables are built at the first call, whichever language it asks for, and kept until the
    // program ends. The returned reference and its views therefore stay valid, and a change of
    // language builds nothing again.
    static const LanguageTable english = Build(false);
    static const LanguageTable russian = Build(true);
    return language_index == 0 ? english : russian;
}

void LangChange(App& app) {
    MainControls& ui = app.ui;
    // Stored before any text is applied, because ExcludeMenuItems and the recording caption below
    // read the language from the state, not from the table.
    app.state.LanguageIndex = ui.Lang.ItemIndex() == 0 ? 0 : 1;
    const LanguageTable& t = LanguageTexts(app.state.LanguageIndex);
    // The control is handed a string made from the table's view.
    auto hint = [&](Control& control, HintTarget target) {
        control.SetHint(std::string(t.Hint(target)));
    };
    auto caption = [&](CaptionTarget target) { return std::string(t.Caption(target)); };

    // One line for each HintTarget. A new control with a hint needs its enum entry, its texts in
    // Build and a line here.
    hint(ui.List2, HintTarget::List2);
    hint(ui.List1, HintTarget::List1);
    hint(ui.MSL, HintTarget::MSL);
    hint(ui.Lang, HintTarget::Lang);
    hint(ui.Button1, HintTarget::Button1);
    hint(ui.Button2, HintTarget::Button2);
    hint(ui.Button3, HintTarget::Button3);
    hint(ui.Button4, HintTarget::Button4);
    hint(ui.Button5, HintTarget::Button5);
    hint(ui.Button6, HintTarget::Button6);
    hint(ui.CB2, HintTarget::CB2);
    hint(ui.UseMouse, HintTarget::UseMouse);
    hint(ui.UseLeft, HintTarget::UseLeft);
    hint(ui.UseRight, HintTarget::UseRight);
    hint(ui.UseMiddle, HintTarget::UseMiddle);
    hint(ui.Button7, HintTarget::Button7);
    hint(ui.SE, HintTarget::SE);
    hint(ui.CheckBox3, HintTarget::CheckBox3);
    hint(ui.Button8, HintTarget::Button8);

    // Captions follow the hints; the two buttons with a running state are treated apart from the
    // plain ones.
    ui.CheckBox1.SetCaption(caption(CaptionTarget::CheckBox1));
    ui.Label1.SetCaption(caption(CaptionTarget::Label1));
    // The recogniser's button keeps saying whether a recognition waits, in the new language.
    ShowRecogniserState(app);
    // A recording keeps saying so, in the new language.
    ui.Button2.SetCaption(app.Recording ? Text(TextId::RecordingCaption, app.state.LanguageIndex)
                                        : caption(CaptionTarget::Button2));
    ui.Button3.SetCaption(caption(CaptionTarget::Button3));
    ui.Button4.SetCaption(caption(CaptionTarget::Button4));
    ui.Button5.SetCaption(caption(CaptionTarget::Button5));
    ui.Button6.SetCaption(caption(CaptionTarget::Button6));
    ui.CB2.SetCaption(caption(CaptionTarget::CB2));
    ui.UseMouse.SetCaption(caption(CaptionTarget::UseMouse));
    ui.UseLeft.SetCaption(caption(CaptionTarget::UseLeft));
    ui.UseRight.SetCaption(caption(CaptionTarget::UseRight));
    ui.UseMiddle.SetCaption(caption(CaptionTarget::UseMiddle));
    ui.PM.SetItemCaption(kTrayRestore, caption(CaptionTarget::Restore1));
    // Sets the two items between Restore and Exit. They are not in the table, since one of them
    // names the program in front and is enabled or disabled along with its caption.
    ExcludeMenuItems(app);
    ui.PM.SetItemCaption(kTrayExit, caption(CaptionTarget::Exit1));
    // These positions must match the switch in ConnectHandlers: position 3 is captioned "Mail" or
    // "Письмо" here and runs N4Click there. Moving an item means changing both places.
    ui.Act.SetItemCaption(0, caption(CaptionTarget::N1));
    ui.Act.SetItemCaption(1, caption(CaptionTarget::N2));
    ui.Act.SetItemCaption(2, caption(CaptionTarget::N3));
    ui.Act.SetItemCaption(3, caption(CaptionTarget::N4));
    ui.Act.SetItemCaption(4, caption(CaptionTarget::N5));
    ui.Button7.SetCaption(caption(CaptionTarget::Button7));
    ui.CheckBox2.SetCaption(caption(CaptionTarget::CheckBox2));
    ui.CheckBox3.SetCaption(caption(CaptionTarget::CheckBox3));
    // The last caption to be set; the placing below has to come after it, or it would measure out
    // the window for texts of the previous language.
    ui.Button8.SetCaption(caption(CaptionTarget::Button8));
    // Captions of another length may want other widths.
    PlaceControls(app);
}

}  // namespace quillo
