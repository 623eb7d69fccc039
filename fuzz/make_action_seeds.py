#!/usr/bin/env python3
"""Writes the hand-made inputs of the app_actions simulation into fuzz/corpus/app_actions.

An input is the starting gesture.ini, a NUL, then the actions. The simulation takes every
number from the end of the input backwards (FuzzedDataProvider), one byte for a choice of up
to 256 values, so an action stream is written as the bytes of its choices, reversed. The
action kinds and their choices are those of Program::NextAction in fuzz/simulation/actions.cpp;
keep the two in step when the actions change.

    fuzz/make_action_seeds.py [FOLDER]    (default: fuzz/corpus/app_actions)
    QUILLO_SIM_PRINT=1 build/fuzz/fuzz/app_actions_fuzzer FILE    shows what one does
"""
import os
import sys

# Action kinds (the first choice of every action).
DRAW = [1, 3]  # the choice of Button4, which the form lacks: the user draws the selected symbol
BUTTON, CHECKBOX, RADIO, LIST1_CLICK, KEY, MOVE, HOOK, TIMER, TRAY, PASS, TASKBAR = (
    1, 2, 3, 4, 10, 18, 19, 20, 21, 22, 25)
MSL = 15
LANG = 9
DISK, CLOSE = 23, 24
# The excluded programs' list; the desktop (kinds 28 and 29, chosen by the byte's two highest
# values so that the older kinds keep their bytes).
EXCLUDED, DESKTOP = 254, 255
ENGINE_ENDS = 27  # the script engine ends the command it runs: the statement that fails, why
START_FAULT = 4  # the disk's choice that sets how the next start meets the file
NOTHING = 0
STARTUP_PUMPS = 8
# What the user does that the hook library sees (RawInput in the simulation).
MIDDLE_PRESS, MIDDLE_RELEASE = 2, 3
OTHER_KEY, LEFT_SHIFT_DOWN, LEFT_SHIFT_UP_UNSEEN = 6, 8, 10
GESTURE_RELEASE_UNSEEN, MOUSE_HOOK_DROPPED, SLEEP_AND_RESUME = 13, 14, 15
HALFWAY = 5  # the disk's choice: the next write stops half-way
LEFT, MIDDLE, RIGHT = 0, 1, 2
SPACE = 6  # index in kKeys


def show_window():
    """Start-up pumps too, and takes actions before its icon is there: nothing until it is done."""
    return [NOTHING] * STARTUP_PUMPS + [TRAY, 0]


def click(button):
    return [BUTTON, button - 1]


def list1(line):
    return [LIST1_CLICK, line]


def choose_entry(choice):
    return [MSL, choice]


def answer(ok, pumps=()):
    """The next message box: the actions it pumps, then OK or Cancel."""
    out = [len(pumps)]
    for p in pumps:
        out += p
    return out + [1 if ok else 0]


def move(dx, dy):
    """The cursor moves by (dx, dy): two 16-bit numbers, each with its divisor 1."""
    def word(v):
        return [((v + 32768) >> 8) & 255, (v + 32768) & 255]
    return [MOVE] + word(dx) + [1] + word(dy) + [1]


def encode(ini, *actions):
    choices = [c for a in actions for c in a]
    return ini.encode("cp1251") + b"\0" + bytes(reversed(choices))


INI3 = ("[Main]\r\nNum=3\r\n1=0 \r\n2=90 \r\n3=180 \r\nA0=C:\\Tools\\a.exe\r\n"
        "A1=*Copy,,keys ^c\r\nA2=C:\\Tools\\c.exe\r\n")
MESSAGES = ("[Messages]\r\nNumOfMessages=4\r\n1=Copy,,keys ^c\r\n2=Notes,,run notepad.exe\r\n"
            "3=Big,,window maximize\r\n4=Tab  \r\n")
GAPS = ("[Main]\r\nNum=4\r\n1=0 \r\n3=90 180 \r\n4=270 \r\nA2=C:\\Tools\\b.exe\r\n"
        "A3=C:\\Tools\\c.exe\r\n[Messages]\r\nNumOfMessages=3\r\n1=Copy,,keys ^c\r\n3=Big\r\n")
SAME = ("[Main]\r\nNum=2\r\n1=0 90 \r\n2=0 90 \r\nA0=C:\\Tools\\first.exe\r\n"
        "A1=C:\\Tools\\second.exe\r\nUM=1\r\nMB=2\r\n")

SEEDS = {
    # Symbol 0 of 3 deleted, every row with a command: the later rows and their commands move up.
    "delete_symbol_0_of_3_with_commands": encode(
        INI3, show_window(), list1(0), click(3), answer(True), list1(1), click(3), answer(False)),
    # Entry 2 of 4 chosen and deleted, then the first one, then added again.
    "delete_a_command_list_entry": encode(
        MESSAGES, show_window(), choose_entry(1), click(6), choose_entry(0), click(6), click(5)),
    # A file with gaps in its rows and its command list: a recording added, then symbol 1 deleted.
    "add_then_delete_on_a_file_with_gaps": encode(
        GAPS, show_window(), click(2), move(40, 0), move(0, -40), [KEY, 0, 0], list1(1), click(3),
        answer(True), choose_entry(1), click(6)),
    # Two symbols with the same directions: a gesture that draws them fires the first one.
    "two_symbols_with_the_same_directions": encode(
        SAME, [NOTHING] * STARTUP_PUMPS, [HOOK, MIDDLE_PRESS], [NOTHING] * 2,
        move(40, 0), [NOTHING], move(0, -40), [NOTHING],
        [HOOK, MIDDLE_RELEASE], [NOTHING] * 4),
    # An entry typed with a blank at its end, added twice: the file reads it back without the
    # blank, but it is the same text and is stored once.
    "same_text_with_a_trailing_blank_added_twice": encode(
        "[Messages]\r\nNumOfMessages=1\r\n1=Tab\r\n", show_window(), choose_entry(0),
        [KEY, SPACE, 0], click(5), click(5)),
    # The taskbar is created again while start-up still reads the settings, and its icon is
    # clicked: a recording made then must not leave its line beside the symbols loaded later.
    "recording_before_start_up_loaded_the_symbols": encode(
        "[Main]\r\nUM=1\r\nMB=2\r\nFade=1\r\n", [TASKBAR], [TRAY, 0], click(2), move(40, 0), [NOTHING],
        [KEY, 0, 0]),
    # A middle click is replayed while the left button is being chosen: the library must watch
    # the left button afterwards, not the middle one it replayed.
    "button_chosen_during_a_replay": encode(
        "[Main]\r\nUM=1\r\nMB=2\r\n", show_window(), [HOOK, MIDDLE_PRESS],
        [HOOK, MIDDLE_RELEASE], [NOTHING] * 5, [RADIO, LEFT], [NOTHING] * 3),
    # Shift is pressed and its release never reaches the hook: once the timer finds it up,
    # a press of the gesture button is a gesture again.
    "shift_release_unseen_by_the_hook": encode(
        "[Main]\r\nUM=1\r\nMB=2\r\n", show_window(), [HOOK, LEFT_SHIFT_DOWN], [NOTHING],
        [HOOK, LEFT_SHIFT_UP_UNSEEN], [TIMER, 0], [NOTHING], [HOOK, MIDDLE_PRESS], [NOTHING],
        [HOOK, MIDDLE_RELEASE], [NOTHING] * 3),
    # A click's replay waits while the handler of its release pumps; a key lets the library see
    # the release taken, 3 s pass (the replay is no longer due), and a press of the gesture button
    # comes: the program has left a report untaken for over 250 ms, so the press is the user's.
    "press_passed_while_a_report_waits_untaken": encode(
        "[Main]\r\nUM=1\r\nMB=2\r\n", show_window(), [HOOK, MIDDLE_PRESS],
        [HOOK, MIDDLE_RELEASE], [NOTHING] * 2, [HOOK, OTHER_KEY], [PASS, 3000 >> 8, 3000 & 255],
        [HOOK, MIDDLE_PRESS], [NOTHING], [HOOK, MIDDLE_RELEASE], [NOTHING] * 3),
}


def wait(ms):
    return [PASS, ms >> 8, ms & 255]


SEEDS.update({
    # A stroke that completes symbol 0, let go where the hooks never see it (an elevated
    # window): the program finds the input it missed and ends the stroke; nothing launches.
    # Then the next stroke works.
    "gesture_release_unseen_by_the_hooks": encode(
        SAME, [NOTHING] * STARTUP_PUMPS, [HOOK, MIDDLE_PRESS], [NOTHING] * 2, move(40, 0),
        [NOTHING], move(0, -40), [NOTHING], wait(200), [HOOK, GESTURE_RELEASE_UNSEEN],
        wait(300), [NOTHING] * 4, [TIMER, 0], [NOTHING] * 2, [HOOK, MIDDLE_PRESS], [NOTHING] * 2,
        move(40, 0), [NOTHING], move(0, -40), [NOTHING], [HOOK, MIDDLE_RELEASE], [NOTHING] * 4),
    # The mouse hook dropped by the system, input it misses, a timer tick: the hook is back and
    # a gesture fires; then sleep and resume, and another gesture.
    "mouse_hook_dropped_and_sleep": encode(
        SAME, [NOTHING] * STARTUP_PUMPS, [HOOK, MOUSE_HOOK_DROPPED], wait(100), move(10, 0),
        wait(300),
        [TIMER, 0], [NOTHING], [HOOK, MIDDLE_PRESS], [NOTHING] * 2, move(40, 0), [NOTHING],
        move(0, -40), [NOTHING], [HOOK, MIDDLE_RELEASE], [NOTHING] * 4,
        [HOOK, SLEEP_AND_RESUME], [NOTHING] * 2, [HOOK, MIDDLE_PRESS], [NOTHING] * 2,
        move(40, 0), [NOTHING], move(0, -40), [NOTHING], [HOOK, MIDDLE_RELEASE], [NOTHING] * 4),
    # A write that the system stops half-way, then the close: its own write finds the file
    # missing and builds on the text left beside it.
    "write_stopped_half_way_then_close": encode(
        INI3 + MESSAGES, show_window(), [DISK, HALFWAY], [RADIO, LEFT], answer(True),
        [NOTHING] * 2, [CLOSE], answer(True), show_window(), [NOTHING] * 2),
})


def draw(*strokes):
    """A gesture of the middle button, one move per stroke, each pumped before the next."""
    out = [[HOOK, MIDDLE_PRESS], [NOTHING] * 2]
    for dx, dy in strokes:
        out += [move(dx, dy), [NOTHING]]
    return out + [[HOOK, MIDDLE_RELEASE], [NOTHING] * 4]


SCRIPTS = ("[Main]\r\nNum=2\r\n1=0 \r\n2=90 \r\nA0=*Copy,,keys ^c,,wait 5\r\n"
           "A1=*Bad,,frobnicate\r\nUM=1\r\nMB=2\r\n")
SEEDS["script_commands_past_the_queues_bound"] = encode(
    # Five launches of a script while none ends: one runs, three wait, the fifth is refused with
    # the engine's notice; they end with a statement failing or not; then a command that the
    # engine rejects, which the program's own box answers.
    SCRIPTS, [NOTHING] * STARTUP_PUMPS, *[a for _ in range(5) for a in draw((40, 0))],
    [ENGINE_ENDS, 0, 0], [ENGINE_ENDS, 2, 1], [ENGINE_ENDS, 1, 0], *draw((0, -40)), answer(True),
    [ENGINE_ENDS, 0, 0], [NOTHING])

SEEDS["symbol_copied_by_drawing_it_while_recording"] = encode(
    # Free recording (CB2 cleared), symbol 0 drawn into it and saved with Esc: the copy has the
    # same directions and no command. The copy, selected once recorded, drawn: symbol 0 fires,
    # the first of the two.
    "[Main]\r\nNum=2\r\n1=0 90 180 \r\nA0=C:\\Tools\\a.exe\r\n2=270 \r\nAR=yes\r\nMB=2\r\n"
    "UM=1\r\n", show_window(), [CHECKBOX, 0], click(2), DRAW, [NOTHING] * 3, [KEY, 0, 0], DRAW,
    [NOTHING] * 8)

LONG = ("[Main]\r\nNum=9\r\n" + "".join("%d=%d \r\n" % (k + 1, 90 * (k % 4)) for k in range(9))
        + "".join("A%d=C:\\Tools\\t%d.exe\r\n" % (k, k) for k in range(9) if k % 3 != 1)
        + "[Messages]\r\nNumOfMessages=6\r\n"
        + "".join("%d=Entry %d\r\n" % (k, k) for k in range(1, 7)))
SEEDS.update({
    # A long table whose rows 1, 4 and 7 have no command: a deletion refused, then row 0 and row
    # 3 deleted; every row below moves up with its command or without one.
    "delete_in_a_long_table_rows_without_commands": encode(
        LONG, show_window(), list1(3), click(3), answer(False), list1(0), click(3), answer(True),
        list1(3), click(3), answer(True), list1(8), click(3), answer(True)),
    # The first of six command-list entries deleted, then the fourth: the entries below move
    # down and the count follows.
    "delete_entries_of_a_long_command_list": encode(
        LONG, show_window(), choose_entry(0), click(6), choose_entry(3), click(6)),
    # A file with gaps in its command list: start-up closes them and writes the new count.
    "gaps_closed_at_start_up": encode(GAPS, show_window()),
    # Choices that the file already holds (the gesture button, gestures on, the language): the
    # file stays as it is.
    "settings_chosen_as_they_are": encode(
        "[Main]\r\nUM=1\r\nMB=2\r\nLanguage=English\r\n", show_window(), [RADIO, MIDDLE],
        [9, 0], [RADIO, MIDDLE]),
    # Start-up stops at a directions entry that does not read; a recording on that row ends
    # without directions and the next one is saved: the next start must find it.
    "symbol_saved_after_a_row_that_does_not_read": encode(
        "[Main]\r\nNum=3\r\n1=0x\r\n2=90 \r\n3=180 \r\n", answer(True), show_window(),
        click(2), [KEY, 0, 0], click(2), move(40, 0), [NOTHING], [KEY, 0, 0]),
})

# The next start meets the file held for a moment, held throughout start-up, or unreadable; that
# session records a symbol, binds nothing, and exits. A session that could not read the file
# must leave it as it was.
for how, name in enumerate(["held_for_a_moment", "held_throughout", "unreadable"]):
    SEEDS["next_start_finds_the_file_" + name] = encode(
        INI3.replace("[Main]\r\n", "[Main]\r\nLanguage=Russian\r\nScale=20\r\n") + MESSAGES,
        show_window(), [DISK, START_FAULT, how], [CLOSE], answer(True),
        show_window(), click(2), move(40, 0), [NOTHING], [KEY, 0, 0], [CLOSE], answer(True))

# The excluded programs. The desktop's windows at (300, 300), where the cursor starts, from the
# top down: notes.exe, viewer.exe; a window comes to the front with [DESKTOP, 0 to 2] (notes,
# viewer, cad), and [DESKTOP, 4] is the program's timer looking at them again. Typed entries are
# kTyped of fuzz/simulation/desktop.cpp by index.
# DIALOG: then 1 from the tray or 0 from the main window's button, its pumps, what the user does
# in it.
ADD, FRONT, REMOVE, DIALOG = 0, 1, 2, 3
# The desktop's choice 10, a window minimised: then 1 for the pinned one, or 0 and 0 to 2 for
# notes, viewer, cad.
MINIMISED = 254
# The desktop's choice 12, a program closed and started again: then 0 to 2 for notes, viewer, cad.
STARTED_AGAIN = 253
TYPED_PINNED = 7
TYPED_VIEWER_OTHER_CASE, TYPED_QUOTED_NOTES, TYPED_VIEWER_PATH_OTHER_CASE = 1, 6, 3
SEEDS.update({
    # Listed by name: the stroke in notes launches, the same stroke once viewer is in front
    # reaches viewer untouched; viewer again in other case adds nothing; notes added (quoted) is
    # its own at once; viewer removed
    # launches again; the tray's one-click item adds the program in front; the dialog from the
    # tray, with pinned.exe added in it.
    "excluded_programs_keep_their_button": encode(
        SAME + "[Exclude]\r\nNum=1\r\n1=viewer.exe\r\n", [NOTHING] * STARTUP_PUMPS,
        *draw((40, 0), (0, -40)), [DESKTOP, 1], *draw((40, 0), (0, -40)),
        [EXCLUDED, ADD, TYPED_VIEWER_OTHER_CASE], [EXCLUDED, ADD, TYPED_QUOTED_NOTES], [DESKTOP, 0], *draw((40, 0), (0, -40)),
        [EXCLUDED, REMOVE, 0], [EXCLUDED, REMOVE, 0], [DESKTOP, 1], [DESKTOP, 4],
        *draw((40, 0), (0, -40)), [EXCLUDED, FRONT], *draw((40, 0), (0, -40)),
        [DESKTOP, 3], [DESKTOP, 2], *draw((40, 0), (0, -40)),
        [EXCLUDED, DIALOG, 1], [2], [EXCLUDED, ADD, TYPED_PINNED], [NOTHING], [DESKTOP, 4],
        *draw((40, 0), (0, -40))),
    # Listed by path in other case, refused once by the disk: the list stays, then taken; then
    # removed in the dialog that the main window's button opens.
    "excluded_program_by_path_and_a_refused_write": encode(
        SAME, [NOTHING] * STARTUP_PUMPS, [DISK, 0], [EXCLUDED, ADD, TYPED_VIEWER_PATH_OTHER_CASE],
        answer(True), [EXCLUDED, ADD, TYPED_VIEWER_PATH_OTHER_CASE], [DESKTOP, 1],
        *draw((40, 0), (0, -40)), [DESKTOP, 0], [DESKTOP, 4], *draw((40, 0), (0, -40)),
        show_window(), [EXCLUDED, DIALOG, 0], [1], [EXCLUDED, REMOVE, 0],
        *draw((40, 0), (0, -40))),
    # viewer.exe listed and in front: a stroke over it reaches viewer; viewer minimised, and the
    # same stroke over the place where it lay launches; viewer back from the taskbar, its own
    # again.
    "excluded_window_minimised_and_restored": encode(
        SAME + "[Exclude]\r\nNum=1\r\n1=viewer.exe\r\n", [NOTHING] * STARTUP_PUMPS,
        [DESKTOP, 1], [DESKTOP, 4], *draw((40, 0), (0, -40)), [DESKTOP, MINIMISED, 0, 1],
        [DESKTOP, 4], *draw((40, 0), (0, -40)), [DESKTOP, 1], [DESKTOP, 4],
        *draw((40, 0), (0, -40))),
    # viewer.exe listed and in front, then closed and started again: a new process, its window
    # where the old one was. A stroke over it after the timer has looked is still its own.
    "excluded_program_started_again": encode(
        SAME + "[Exclude]\r\nNum=1\r\n1=viewer.exe\r\n", [NOTHING] * STARTUP_PUMPS,
        [DESKTOP, 1], [DESKTOP, 4], *draw((40, 0), (0, -40)), [DESKTOP, STARTED_AGAIN, 1],
        [DESKTOP, 4], *draw((40, 0), (0, -40))),
    # Section Exclude written by hand, its keys spelt every way but the plain one (a leading
    # zero, a sign, a number past 2^64 that wraps round to 1, an empty entry before a second
    # key 2): the session lists viewer.exe and cad.exe only, and a stroke over viewer is its own.
    "exclude_keys_spelt_oddly": encode(
        SAME + "[Exclude]\r\nNum=3\r\n01=notes.exe\r\n3=cad.exe\r\n"
        "18446744073709551617=notes.exe\r\n+2=notes.exe\r\n1=viewer.exe\r\n2=\r\n"
        "2=notes.exe\r\n99999999999=notes.exe\r\n", [NOTHING] * STARTUP_PUMPS,
        [DESKTOP, 1], [DESKTOP, 4], *draw((40, 0), (0, -40)), [DESKTOP, 0], [DESKTOP, 4],
        *draw((40, 0), (0, -40))),
    # Two more listed by name, then the second of the three removed: the first and the last
    # stay, in their order, in the session, the file and the library.
    "second_of_three_excluded_programs_removed": encode(
        SAME + "[Exclude]\r\nNum=1\r\n1=pinned.exe\r\n", [NOTHING] * STARTUP_PUMPS,
        [EXCLUDED, ADD, TYPED_VIEWER_OTHER_CASE], [EXCLUDED, ADD, TYPED_QUOTED_NOTES],
        [EXCLUDED, REMOVE, 1], [DESKTOP, 1], *draw((40, 0), (0, -40)), [DESKTOP, 0],
        *draw((40, 0), (0, -40))),
})


# The next start meets the file taken by another program just after its first read, through
# the rest of start-up: the session's lists were never read. An entry added then, and two
# removals picked from the session's empty list, keep what section Exclude held.
TAKEN_AFTER_THE_FIRST_READ = 254
SEEDS["next_start_finds_the_file_taken_after_its_first_read"] = encode(
    INI3 + MESSAGES + "[Exclude]\r\nNum=1\r\n1=cad.exe\r\n", show_window(),
    [DISK, START_FAULT, TAKEN_AFTER_THE_FIRST_READ], [CLOSE], answer(True), answer(True),
    show_window(), [EXCLUDED, ADD, 1], [EXCLUDED, REMOVE, 0], [EXCLUDED, REMOVE, 0],
    [CLOSE], answer(True))

# A program with a Russian name added, then the same name in capitals: the list holds it once.
TYPED_BLOKNOT, TYPED_BLOKNOT_CAPITALS = 10, 11
SEEDS["russian_name_added_again_in_capitals"] = encode(
    SAME, show_window(), [EXCLUDED, ADD, TYPED_BLOKNOT], [EXCLUDED, ADD, TYPED_BLOKNOT_CAPITALS],
    [EXCLUDED, REMOVE, 1], [NOTHING] * 2)
# The dialog's list of running programs: viewer.exe chosen (the list, by name: cad, notes,
# viewer), then cad.exe found with "Browse...", then a Browse cancelled.
CHOSEN, BROWSE = 254, 255
SEEDS["running_program_chosen_and_one_browsed_for"] = encode(
    SAME, show_window(), [EXCLUDED, CHOSEN, 2], [EXCLUDED, BROWSE, 1], [EXCLUDED, BROWSE, 0],
    [DESKTOP, 1], [DESKTOP, 4], *draw((40, 0), (0, -40)), [NOTHING] * 2)
# The same without the extension, so that the name ends in a letter of two bytes.
TYPED_BLOKNOT_BARE, TYPED_BLOKNOT_BARE_CAPITALS = 12, 13
SEEDS["russian_name_ending_in_its_letter_added_again_in_capitals"] = encode(
    SAME, show_window(), [EXCLUDED, ADD, TYPED_BLOKNOT_BARE],
    [EXCLUDED, ADD, TYPED_BLOKNOT_BARE_CAPITALS], [EXCLUDED, REMOVE, 0], [NOTHING] * 2)

# Start-up shows an error box (a symbol row that is no number) after its tray icon is there and
# before it reads section Exclude: the user opens the dialog from the tray and adds viewer.exe.
# The file keeps cad.exe and notes.exe beside it, and the session reads all three.
SEEDS["excluded_program_added_while_start_up_shows_a_box"] = encode(
    "[Main]\r\nNum=3\r\n1=0 90 \r\n2=0 90 \r\n3=x\r\nA0=C:\\Tools\\first.exe\r\nUM=1\r\n"
    "MB=2\r\n[Exclude]\r\nNum=2\r\n1=cad.exe\r\n2=notes.exe\r\n", [NOTHING] * 2,
    answer(True, [[EXCLUDED, ADD, 0]]), [NOTHING] * 4, [DESKTOP, 0], [DESKTOP, 4],
    *draw((40, 0), (0, -40)))


# The disk's choices: a hold during the session, for a few reads or through the next action.
# (The disk's choices 6 and 7, and the start's 3, likewise by the byte's highest values.)
HELD_READS, HELD_LONG = 254, 255
HELD_NEARLY_TWO_SECONDS = 255  # how the next start meets the file
# The desktop's choices: a second monitor (above the primary = 0, left of it = 1; scale index
# into 96, 120, 144, 168, 192), the primary's scale, the pointer to the second monitor, a slow
# drawing, a drawing with a long scribble.
SECOND_MONITOR, PRIMARY_SCALE, TO_SECOND, SLOW_DRAWING, SCRIBBLED_DRAWING = 5, 6, 7, 8, 9
BUSY_DRAWING = 255  # a slow drawing while the window thread is busy throughout (choice 11)
SEEDS.update({
    # The file held for three reads while a choice is saved (the program waits it out), then
    # held through the next choice (refused and told), then free: the next choice is saved.
    "file_held_during_the_session": encode(
        SAME, show_window(), [DISK, HELD_READS, 2], [CHECKBOX, 4], [DISK, HELD_LONG],
        [CHECKBOX, 4], answer(True), [CHECKBOX, 4], [NOTHING] * 2),
    # A long hold refused and told; the file free again and read; then held for a few reads
    # a moment later: the program, which found it free at its last look, waits that one out.
    "file_held_for_a_moment_soon_after_a_long_hold": encode(
        SAME, show_window(), [DISK, HELD_LONG], [CHECKBOX, 4], answer(True), [CHECKBOX, 4],
        [DISK, HELD_READS, 2], [CHECKBOX, 4], [NOTHING] * 2),
    # A symbol drawn slowly while the window thread is busy from the press to the release: the
    # pointer's path runs over, the pass reads the newest moves it keeps, and the symbol fires.
    "stroke_drawn_while_the_window_thread_is_busy": encode(
        SAME + "Trail=1\r\n", [NOTHING] * STARTUP_PUMPS, [DESKTOP, BUSY_DRAWING],
        [NOTHING] * 8, [DESKTOP, BUSY_DRAWING], [NOTHING] * 8),
    # The next start meets the file held for nearly two seconds: it waits and reads it.
    "next_start_finds_the_file_held_nearly_two_seconds": encode(
        INI3 + MESSAGES, show_window(), [DISK, START_FAULT, HELD_NEARLY_TWO_SECONDS], [CLOSE],
        answer(True), show_window(), click(2), move(40, 0), [NOTHING], [KEY, 0, 0], [NOTHING]),
    # A second monitor above the primary at 200 %: the symbol drawn slowly there fires; a click
    # of the gesture button there (negative y) is replayed where it was pressed; the primary at
    # 150 %, and a stroke with a long scribble through the trail's thinning; the monitor goes.
    "monitors_above_and_left_long_strokes": encode(
        SAME + "Trail=1\r\n", [NOTHING] * STARTUP_PUMPS, [DESKTOP, SECOND_MONITOR, 0, 4],
        [DESKTOP, TO_SECOND], [DESKTOP, SLOW_DRAWING], [NOTHING] * 6,
        [HOOK, MIDDLE_PRESS], [NOTHING] * 2, [HOOK, MIDDLE_RELEASE], [NOTHING] * 6,
        [DESKTOP, SCRIBBLED_DRAWING], [NOTHING] * 6, [DESKTOP, SECOND_MONITOR, 0, 0],
        [DESKTOP, PRIMARY_SCALE, 2], [DESKTOP, SECOND_MONITOR, 1, 1], [DESKTOP, TO_SECOND],
        [DESKTOP, SCRIBBLED_DRAWING], [NOTHING] * 6, [DESKTOP, SECOND_MONITOR, 0, 0],
        [DESKTOP, SLOW_DRAWING], [NOTHING] * 6),
})


TYPE_COPY, TYPE_COPY_OTHER_CASE = 11, 12  # kMslTexts 1 and 2, typed into the field
SEEDS.update({
    # The same command-list entry typed again in other case: the file folds A to Z, so Add keeps
    # one.
    "same_entry_added_again_in_other_case": encode(
        MESSAGES, show_window(), [MSL, TYPE_COPY], click(5), [MSL, TYPE_COPY_OTHER_CASE],
        click(5), [NOTHING] * 2),
    # The program busy (a long pause with a report untaken) while a click is still to be
    # replayed and more presses of the gesture button arrive; then it takes them all.
    "busy_with_a_replay_due_and_presses_queued": encode(
        SAME, [NOTHING] * STARTUP_PUMPS, [HOOK, MIDDLE_PRESS], [HOOK, MIDDLE_RELEASE],
        wait(300), [HOOK, MIDDLE_PRESS], [HOOK, MIDDLE_RELEASE], [HOOK, MIDDLE_PRESS],
        move(40, 0), move(0, -40), [HOOK, MIDDLE_RELEASE], wait(2500), [NOTHING] * 8),
})


LEFT_PRESS = 0  # RawInput
READ_ONLY, UNREADABLE = 1, 2  # the disk's choices: the file becomes unreadable, or readable again
SEEDS.update({
    # While the program handles the release of a stroke, the user chooses the left button: the
    # release still ends the stroke, which launches.
    "release_while_another_button_is_chosen": encode(
        SAME, show_window(), [HOOK, MIDDLE_PRESS], [NOTHING] * 2, move(40, 0),
        [NOTHING], move(0, -40), [NOTHING], [HOOK, MIDDLE_RELEASE], [RADIO, LEFT],
        [NOTHING] * 6),
    # The release of a stroke goes unseen; before the program notices, the user chooses the left
    # button and presses it: the library still holds the middle press, and lets it through.
    "press_of_another_button_while_an_unseen_release_is_still_held": encode(
        SAME, show_window(), [HOOK, MIDDLE_PRESS], [NOTHING] * 2, move(40, 0),
        [NOTHING], [HOOK, GESTURE_RELEASE_UNSEEN], [RADIO, LEFT], [HOOK, LEFT_PRESS],
        [NOTHING] * 4, wait(300), [NOTHING] * 12),
    # The last excluded program removed while gesture.ini cannot be read: refused and told; the
    # file, readable again, still lists it, and so does the session.
    "last_exclusion_removed_while_the_file_cannot_be_read": encode(
        SAME + "[Exclude]\r\nNum=1\r\n1=viewer.exe\r\n", [NOTHING] * STARTUP_PUMPS,
        [DISK, UNREADABLE], [EXCLUDED, REMOVE, 0], answer(True), [DISK, UNREADABLE],
        [NOTHING] * 2),
    # A replace stopped half-way, then a refused write: its read puts the newer text back in the
    # file's place first.
    "refused_write_after_a_half_way_replace_put_back": encode(
        SAME, show_window(), [DISK, HALFWAY], [RADIO, LEFT], answer(True), [DISK, 0],
        [RADIO, RIGHT], answer(True), [NOTHING] * 2),
    # The file held for long in the middle of start-up: start-up waits once, tells, and goes on.
    # A session whose lists were never read (the file taken after the start's first read): a
    # long hold refused (told at the start already), then the file held for one read just after: the look that
    # would take the list fails without waiting again, and the change is refused though the file
    # is free by the time it would be written. cad.exe stays; the next Add takes the list first.
    "excluded_program_added_while_the_list_cannot_be_taken": encode(
        INI3 + MESSAGES + "[Exclude]\r\nNum=1\r\n1=cad.exe\r\n", show_window(),
        [DISK, START_FAULT, TAKEN_AFTER_THE_FIRST_READ], [CLOSE], answer(True), answer(True),
        show_window(), [DISK, HELD_LONG], [CHECKBOX, 4], [DISK, HELD_READS, 0],
        [EXCLUDED, ADD, 1], [EXCLUDED, ADD, 1], [NOTHING] * 2),
    "file_held_for_long_in_the_middle_of_start_up": encode(
        SAME, [DISK, HELD_LONG], answer(True), [NOTHING] * STARTUP_PUMPS),
})


SEEDS.update({
    # A full-screen window in front suspends gestures at the tick; the user switches them on
    # again before the next tick: a press of the gesture button still goes to the full-screen
    # window.
    "full_screen_window_then_gestures_switched_on": encode(
        SAME, show_window(), [TIMER, 1], [NOTHING], [CHECKBOX, 1], [NOTHING] * 2,
        [HOOK, MIDDLE_PRESS], [NOTHING], [HOOK, MIDDLE_RELEASE], [NOTHING] * 2, [TIMER, 0],
        [NOTHING] * 2),
    # Start clicked in the window, then a stroke drawn: the press begins a recognition of its
    # own, and the stroke launches.
    "stroke_drawn_while_the_recogniser_waits": encode(
        SAME, show_window(), click(1), [NOTHING], [HOOK, MIDDLE_PRESS], [NOTHING] * 2,
        move(40, 0), [NOTHING], move(0, -40), [NOTHING], [HOOK, MIDDLE_RELEASE], [NOTHING] * 4),
})


SEEDS.update({
    # The system asks the window to close while a stroke is drawn with the trail up, and the
    # close's save is refused (read-only): the trail is gone while the box says so. (The fuzzer-found case of the same name lost its meaning when the
    # hook action's choices grew.)
    "close_requested_while_a_stroke_is_drawn": encode(
        SAME + "Trail=1\r\n", show_window(), [HOOK, MIDDLE_PRESS], [NOTHING] * 2,
        move(40, 0), [NOTHING], [DISK, READ_ONLY], [CLOSE], answer(True, [[NOTHING]]),
        [NOTHING] * 2),
})


SEEDS.update({
    # Start clicked, then a recording started from the waiting recognition and ended with Esc:
    # the recognition ends with it, and the window says "Start" again.
    "recording_started_while_the_recogniser_waits": encode(
        SAME, show_window(), click(1), [NOTHING], click(2), [NOTHING] * 2, [KEY, 0, 0],
        [NOTHING] * 4),
    # A stroke that matches no symbol, let go; in the pump where the recognition gives up, a
    # recording is started and ended: no recognition may start by itself after it.
    "recording_in_the_pump_after_a_stroke_that_matches_nothing": encode(
        SAME, show_window(), [HOOK, MIDDLE_PRESS], [NOTHING] * 2, move(0, 40), [NOTHING],
        [HOOK, MIDDLE_RELEASE], click(2), [NOTHING] * 2, [KEY, 0, 0], [NOTHING] * 4),
    # Start clicked, Russian chosen while the recognition waits, then the button clicked again:
    # it said "Ожидание", so the click stops the recognition.
    "language_chosen_while_the_recogniser_waits": encode(
        SAME, show_window(), click(1), [NOTHING], [LANG, 1], [NOTHING], click(1), [NOTHING] * 2),
})


# Whole actions (and a few that only go together) for the fuzzer's dictionary: a mutation that
# inserts one keeps the actions after it aligned, so a stream gains a meaningful step where a
# byte-level change would mostly shift every choice behind it.
ACTIONS = (
    [[NOTHING], [TRAY, 0], [TRAY, 1], [TRAY, 2], [CLOSE], [LANG, 0], [LANG, 1]]
    + [click(b) for b in range(1, 8)]
    + [[CHECKBOX, w] for w in range(5)] + [[RADIO, r] for r in (LEFT, MIDDLE, RIGHT)]
    + [[14, k] for k in range(9)]  # a text typed into the scale box
    + [[MSL, k] for k in range(16)]  # the command list: an entry chosen, a text typed
    + [[HOOK, k] for k in range(16)] + [[TIMER, k] for k in range(4)]
    + [[KEY, k, 0] for k in range(9)] + [[KEY, 0, 1]]  # Esc, Backspace, ...; Delete
    + [move(40, 0), move(0, 40), move(-40, 0), move(0, -40), move(23, -88)]
    + [[DISK, k] for k in (0, 1, 2, 3, HALFWAY)] + [[DISK, HELD_READS, 2], [DISK, HELD_LONG]]
    + [[DESKTOP, k] for k in range(5)] + [[DESKTOP, SECOND_MONITOR, 0, 2],
                                          [DESKTOP, SECOND_MONITOR, 1, 4],
                                          [DESKTOP, PRIMARY_SCALE, 2], [DESKTOP, TO_SECOND],
                                          [DESKTOP, SLOW_DRAWING], [DESKTOP, SCRIBBLED_DRAWING],
                                          [DESKTOP, BUSY_DRAWING], [DESKTOP, MINIMISED, 1],
                                          [DESKTOP, MINIMISED, 0, 1]]
    + [[EXCLUDED, k] for k in range(4)]
    + [answer(True), answer(False)]
    # Scenes of several actions (SCENES, at the end). The window shown, a scale that is no number
    # (its box answered), a symbol drawn.
    + [[TRAY, 0, 14, 5] + answer(True) + DRAW]
    # A stroke of the middle button (down, left) read by a pass, let go, and a recording started
    # in the pump where a recognition that matched nothing gives up (the window shown first; Esc
    # ends the recording).
    + [[TRAY, 0, HOOK, MIDDLE_PRESS, NOTHING, NOTHING] + move(dx, dy)
       + [NOTHING, HOOK, MIDDLE_RELEASE] + click(2) + [NOTHING, NOTHING, KEY, 0, 0]
       for dx, dy in ((0, 40), (-40, 0))]
    # Two programs excluded by name, then the second of them removed.
    + [[EXCLUDED, ADD, TYPED_VIEWER_OTHER_CASE, EXCLUDED, ADD, TYPED_QUOTED_NOTES,
        EXCLUDED, REMOVE, 1]]
    # The mouse hook dropped by the system, input it misses, a tick of the window's timer.
    + [[HOOK, MOUSE_HOOK_DROPPED] + wait(100) + move(10, 0) + wait(300) + [TIMER, 0]]
    # Another program comes to the front twice, each time looked at by the excluded programs'
    # timer and excluded by the tray's one-click item.
    + [[DESKTOP, 1, DESKTOP, 4, EXCLUDED, FRONT, DESKTOP, 2, DESKTOP, 4, EXCLUDED, FRONT]]
    # A program excluded and in front, then the pinned window comes and goes, each time looked
    # at by the excluded programs' timer, and a symbol drawn in the middle of the screen (where
    # the pinned window is).
    + [[EXCLUDED, ADD, TYPED_VIEWER_OTHER_CASE, DESKTOP, 1, DESKTOP, 3, DESKTOP, 4] + DRAW
       + [DESKTOP, 3, DESKTOP, 4] + DRAW]
    # A program excluded and in front, its window minimised, looked at by the timer, and a
    # symbol drawn where it lay.
    + [[EXCLUDED, ADD, TYPED_VIEWER_OTHER_CASE, DESKTOP, 1, DESKTOP, 4, DESKTOP, MINIMISED, 0, 1,
        DESKTOP, 4] + DRAW]
    # The next start meets the file taken just after its first read; in that session a program
    # is excluded and an entry removed.
    + [[DISK, START_FAULT, TAKEN_AFTER_THE_FIRST_READ, CLOSE] + answer(True) + answer(True)
       + show_window() + [EXCLUDED, ADD, TYPED_VIEWER_OTHER_CASE, EXCLUDED, REMOVE, 0]])


SCENES = 9


def write_dictionary(path):
    with open(path, "w") as f:
        f.write("# fuzz/make_action_seeds.py writes this: whole actions of the simulation, "
                "their bytes reversed.\n")
        for i, action in enumerate(ACTIONS):
            f.write('a%d="%s"\n' % (i, "".join("\\x%02x" % c for c in reversed(action))))


def write_chunks(path):
    """The same actions for the simulation's mutator, which appends one as an input's last."""
    flat, sizes = [], []
    for action in ACTIONS:
        flat += reversed(action)
        sizes.append(len(action))
    def rows(values):
        text = ", ".join(str(v) for v in values)
        out, line = [], "    "
        for word in text.split(" "):
            if len(line) + len(word) + 1 > 100:
                out.append(line.rstrip())
                line = "    "
            line += word + " "
        out.append(line.rstrip())
        return "\n".join(out)
    with open(path, "w") as f:
        f.write("// fuzz/make_action_seeds.py writes this: the whole actions of app_actions.dict, "
                "their bytes\n// reversed, one after another, and each one's length; the last "
                "kActionScenes are scenes of\n// several actions.\n"
                "#pragma once\n\n#include <cstddef>\n#include <cstdint>\n\n"
                "namespace quillo::sim {\n\n"
                "inline constexpr std::size_t kActionScenes = %d;\n"
                "inline constexpr std::uint8_t kActionChunkBytes[] = {\n%s\n};\n"
                "inline constexpr std::uint8_t kActionChunkSizes[] = {\n%s\n};\n\n"
                "}  // namespace quillo::sim\n" % (SCENES, rows(flat), rows(sizes)))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "corpus", "app_actions")
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    write_dictionary(os.path.join(here, "app_actions.dict"))
    write_chunks(os.path.join(here, "simulation", "action_chunks.h"))


if __name__ == "__main__":
    main()
