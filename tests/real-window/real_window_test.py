#!/usr/bin/python3
"""Cases that run the real lesson program under a window manager, one fault each.

    /usr/bin/python3 real_window_test.py --lesson PROGRAM --settings-tool TOOL [--case NAME]...

It runs itself in a private D-Bus session (dbus-run-session) and starts its own Xvfb and openbox.
"""

import argparse
import atexit
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

# The driver beside this script is imported from the source tree, which stays as git checked it out.
sys.dont_write_bytecode = True


def private_session():
    """Runs this script again inside a D-Bus session of its own, with a runtime folder of its own (the
    accessibility bus keeps its socket there, so parallel tests must not share it)."""
    runtime = tempfile.mkdtemp(prefix="real-window-runtime-")
    env = dict(os.environ, LESSON_PRIVATE_SESSION="1", XDG_RUNTIME_DIR=runtime)
    env.pop("DISPLAY", None)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    env.pop("AT_SPI_BUS_ADDRESS", None)
    child = subprocess.Popen(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)] + sys.argv[1:],
                             env=env)
    # A test stopped from outside (a time-out) stops the session too, which then cleans up after itself.
    signal.signal(signal.SIGTERM, lambda *_: child.terminate())
    try:
        return child.wait()
    finally:
        if child.poll() is None:
            child.wait()
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__" and not os.environ.get("LESSON_PRIVATE_SESSION"):
    sys.exit(private_session())

import pyatspi  # noqa: E402  (inside the private session only)

from lesson_driver import (TIMEOUT, Display, Failure, Lesson, SchedulingProbe, SelectionWatch,  # noqa: E402
                           SettingsWindow, WaylandOnlyDisplay, WestonDisplay, check, children, descendants, extents,
                           find, is_enabled, is_showing, item, selected_items, text_of, wait_for)

PLAN = "План на урока - точка/подточка"
CONTENT = 'Имате ограничено време да запишете темата и плана на урока! Използвайте бутон "Фокус"'
PLACEHOLDER = "Съдържание на избраната точка/подточка от урока"
WORKSPACE = "Tavin - задачи + речник"
TASKS = "Изберете от списъка желан номер въпрос/задача"
ANSWER = "В това поле се въвежда от обучавания отговора на поставения въпрос/задача"
TYPES = "Тип и сложност на задачи"
LEVELS = "Описва във възходящ ред сложността на задачите"
KINDS = "Описва във възходящ ред типа решение на задачите"
BIBLIOGRAPHY = "Използвана литература & Internet site"


def plan_and_content(lesson):
    return (lesson.control(lesson.main, pyatspi.ROLE_LIST, PLAN),
            lesson.control(lesson.main, pyatspi.ROLE_TEXT, CONTENT))


def to_workspace(lesson):
    lesson.choose_menu(lesson.main, "Задачи/Речник")
    return lesson.window(WORKSPACE)


def back_to_lesson(lesson, workspace):
    lesson.choose_menu(workspace, "Връщане към урока")
    lesson.window("Tavin - урочно")
    wait_for("the workspace to hide", lambda: not lesson.window_showing(WORKSPACE))


def case_task_type_window(lesson):
    """The task type window opens and waits for the student: gaining the focus chooses no line."""
    workspace = to_workspace(lesson)
    lesson.choose_menu(workspace, "Ниво/Вид на задачи")
    types = lesson.window(TYPES)
    time.sleep(1.5)
    check(lesson.window_showing(TYPES), "the task type window closed by itself")
    check(lesson.dialog() is None, "a question was asked that the student did not ask for")
    levels = lesson.control(types, pyatspi.ROLE_LIST, LEVELS)
    kinds = lesson.control(types, pyatspi.ROLE_LIST, KINDS)
    check(not selected_items(levels) and not selected_items(kinds), "a line was chosen by itself")
    # The student's own click on task 2's line asks the switch question, answered with its button.
    lesson.click(item(levels, "Сложност 1 за задача 2"))
    lesson.answer("Да")
    wait_for("the task type window to close", lambda: not lesson.window_showing(TYPES))
    tasks = lesson.control(workspace, pyatspi.ROLE_LIST, TASKS)
    try:
        wait_for("task 2 selected", lambda: [n.strip() for n in selected_items(tasks)] == ["02"])
    except Failure:
        print("DEBUG", selected_items(tasks), [c.name for c in children(tasks)])
        raise


def focus_by_tab(lesson, node, unchanged=lambda: True):
    """Presses Tab until the node has the keyboard focus, checking after each press that nothing
    changed that a focus move must not change."""
    for _ in range(12):
        check(unchanged(), "moving the focus with Tab changed the window")
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return
        lesson.display.key("Tab")
        time.sleep(0.3)
    raise Failure("Tab never reached %r" % node.name)


def case_plan_round_trips(lesson):
    """The plan gains the focus and comes back from two round trips to the workspace without a point
    being chosen by itself."""
    plan, content = plan_and_content(lesson)
    focus_by_tab(lesson, plan, lambda: text_of(content).strip() == PLACEHOLDER)
    time.sleep(0.5)
    check(text_of(content).strip() == PLACEHOLDER, "moving the focus into the plan chose a point")
    for round_trip in range(2):
        workspace = to_workspace(lesson)
        time.sleep(0.5)
        back_to_lesson(lesson, workspace)
        time.sleep(1.5)
        plan, content = plan_and_content(lesson)
        check(text_of(content).strip() == PLACEHOLDER, "round trip %d: a point was chosen by itself" % (round_trip + 1))
        check(not selected_items(plan), "round trip %d: the plan has a selection" % (round_trip + 1))
        check(is_enabled(lesson.menu(lesson.main, "Задачи/Речник")), "\"Задачи/Речник\" was disabled")


def case_right_click(lesson):
    """A right click on a plan entry chooses nothing; on the window's surface it opens the pop-up."""
    plan, content = plan_and_content(lesson)
    point = item(plan, "3а) файл с последователен достъп")
    lesson.click(point, button=3)
    time.sleep(1.0)
    check(text_of(content).strip() == PLACEHOLDER, "the right click chose the point")
    check(not selected_items(plan), "the right click selected the point")
    check(popup(lesson) is None, "a right click on a control opened the pop-up menu")
    # A text field's right button opens the field's own menu, not the window's pop-up as well.
    lesson.click(content, button=3)
    time.sleep(1.0)
    check(popup(lesson) is None, "a right click on the content field opened the window's pop-up menu")
    lesson.display.key("Escape")
    # The window's free surface: its bottom edge, below the ribbons.
    x, y, w, h = extents(lesson.main)
    lesson.display.click(x + w // 2, y + h - 12, button=3)
    menu = wait_for("the pop-up menu", lambda: popup(lesson))
    names = [c.name for c in children(menu)]
    x, y, _, _ = extents(children(menu)[0])
    check(y > extents(lesson.main)[3] // 2, "the menu opened at the menu bar, not at the pointer")
    check(BIBLIOGRAPHY in names, "the pop-up lacks %r: %r" % (BIBLIOGRAPHY, names))
    lesson.display.key("Escape")
    wait_for("the pop-up to close", lambda: popup(lesson) is None)
    # The left button chooses.
    lesson.click(point)
    wait_for("the point's text", lambda: text_of(content).lstrip().startswith("3а)"))


def popup(lesson):
    """The information menu when it is open (the pop-up is that menu, opened at the pointer)."""
    menu = lesson.menu(lesson.main, "Информация за урока")
    while menu.childCount == 1 and not menu.getChildAtIndex(0).name:
        menu = menu.getChildAtIndex(0)
    entries = children(menu)
    return menu if entries and is_showing(entries[0]) else None


def case_ampersand(lesson):
    """"&" in a caption is shown, and read, as itself."""
    info = lesson.menu(lesson.main, "Информация за урока")
    lesson.click(info)
    entry = lesson.menu(lesson.main, BIBLIOGRAPHY)
    wait_for("the menu open", lambda: is_showing(entry))
    lesson.click(entry)
    _, content = plan_and_content(lesson)
    wait_for("the bibliography in the content box", lambda: text_of(content).strip() != PLACEHOLDER)


GREEN = (0, 192, 0)


def green_pixels(display, lesson):
    """Pixels of the plan ribbon's finished (green) part in the row of the ribbon."""
    width, height, raw = display.screen_rgb()
    count = 0
    for y in range(height * 3 // 4, height):
        row = raw[(y * width) * 3:(y * width + width) * 3]
        count += sum(1 for x in range(0, width * 3, 3) if tuple(row[x:x + 3]) == GREEN)
    return count


def case_ribbon_round_trip(lesson):
    """The plan ribbon keeps its finished part across round trips to the workspace."""
    plan, content = plan_and_content(lesson)
    lesson.click(item(plan, "3. Операции с файл"))
    wait_for("the point's time to run out", lambda: is_enabled(plan), timeout=20)
    before = green_pixels(lesson.display, lesson)
    check(before > 200, "no finished part drawn after the point (%d green pixels)" % before)
    for round_trip in range(2):
        back_to_lesson(lesson, to_workspace(lesson))
        time.sleep(1.0)
        after = green_pixels(lesson.display, lesson)
        check(abs(after - before) < before // 10,
              "round trip %d: the finished part changed from %d to %d pixels" % (round_trip + 1, before, after))


def case_paste(lesson):
    """Pasting text that another program owns never crashes the lesson, and it is not carried in."""
    workspace = to_workspace(lesson)
    answer = lesson.control(workspace, pyatspi.ROLE_TEXT, ANSWER)
    lesson.click(answer)
    lesson.display.type("abc")
    wait_for("the typed answer", lambda: text_of(answer) == "abc")
    big = "Z" * 300000 + "\n"
    for attempt in range(6):
        owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-i"], stdin=subprocess.PIPE,
                                 env=lesson.display.env)
        owner.stdin.write(big.encode())
        owner.stdin.close()
        time.sleep(0.3)
        lesson.display.key("ctrl+v" if attempt % 2 == 0 else "shift+Insert")
        time.sleep(0.3)
        check(lesson.alive(), "the lesson ended during paste %d" % (attempt + 1))
        owner.kill()
        owner.wait()
    selection = subprocess.Popen(["xclip", "-selection", "primary", "-i"], stdin=subprocess.PIPE,
                                 env=lesson.display.env)
    selection.stdin.write(b"selected elsewhere")
    selection.stdin.close()
    time.sleep(0.3)
    lesson.click(answer, button=2)
    time.sleep(0.5)
    selection.kill()
    selection.wait()
    check(lesson.alive(), "the lesson ended during the selection's paste")
    check(text_of(answer) == "abc", "text from another program was pasted: %r" % text_of(answer)[:40])


CLOCK = "Оставащо време"


def shown_seconds(label):
    """The whole seconds a clock label shows, or None while it shows none."""
    return int(label.name) if label.name.strip().isdigit() else None


def case_task_clock(lesson):
    """The task clock counts down one second a second of wall time: five seconds take four to six off
    it (task 1 has 20), so a clock that runs several times too slow or too fast fails."""
    workspace = to_workspace(lesson)
    label = wait_for("the task clock", lambda: find(workspace, lambda n: n.getRole() == pyatspi.ROLE_LABEL and
                                                    n.description.strip() == CLOCK and is_showing(n)))
    start = wait_for("the clock to show its seconds", lambda: shown_seconds(label))
    # Timed from a change of the shown value, so that the reading is not off by a part of a second.
    wait_for("the clock's next second", lambda: (shown_seconds(label) or start) < start, timeout=3)
    began = time.monotonic()
    first = shown_seconds(label)
    check(first >= 7, "task 1's clock shows %d s, too little for the test" % first)
    time.sleep(5.0)
    # Judged against the wall time up to the reading, which a busy machine may hold up.
    asked = time.monotonic() - began
    counted = first - (shown_seconds(label) or 0)
    elapsed = time.monotonic() - began
    check(int(asked) - 1 <= counted <= elapsed + 1,
          "the clock counted %d s in %.1f to %.1f s of wall time" % (counted, asked, elapsed))


def case_exit(lesson):
    """"Изход" asks through a message box; "Не" keeps the lesson, "Да" ends it."""
    lesson.choose_menu(lesson.main, "Изход")
    text = lesson.answer("Не")
    check("изход" in text.lower(), "unexpected question: %r" % text)
    time.sleep(0.5)
    check(lesson.alive(), "\"Не\" ended the lesson")
    lesson.choose_menu(lesson.main, "Изход")
    lesson.answer("Да")
    wait_for("the lesson to end", lambda: not lesson.alive())
    check(lesson.process.returncode == 0, "the lesson ended with status %s" % lesson.process.returncode)


def case_keyboard(lesson):
    """The whole lesson without a mouse: a plan point chosen with Tab and an arrow, the workspace, a task
    answered and saved, an information text, the chooser and the exit, with F10, a lone Alt, the arrows,
    Enter, Space and Escape."""
    plan, content = plan_and_content(lesson)
    focus_by_tab(lesson, plan, lambda: text_of(content).strip() == PLACEHOLDER)
    # The arrows only move through the plan; Enter chooses, and starts the point's time.
    lesson.display.key("Down")
    time.sleep(0.5)
    check(text_of(content).strip() == PLACEHOLDER, "an arrow key chose a plan point")
    lesson.display.key("Return")
    wait_for("point 1 chosen by the key", lambda: text_of(content).lstrip().startswith("1."))
    shown = text_of(content)
    # F10, then Escape: back where it was, nothing run.
    lesson.display.key("F10", "Escape")
    time.sleep(0.3)
    check(text_of(content) == shown and lesson.window_showing("Tavin - урочно"), "F10 and Escape changed the lesson")
    # F10 and the arrows to "Задачи/Речник", Enter runs it.
    lesson.display.key("F10", "Right", "Right", "Right", "Return")
    workspace = lesson.window(WORKSPACE)
    # A task answered and saved: Tab to the answer field, type, then "Запис" (the last item, one to the
    # left of the first) and its first shown item, "Запис само решение".
    answer = lesson.control(workspace, pyatspi.ROLE_TEXT, ANSWER)
    focus_by_tab(lesson, answer)
    lesson.display.type("fopen")
    wait_for("the typed answer", lambda: text_of(answer) == "fopen")
    lesson.display.key("F10", "Left", "Down")
    time.sleep(0.3)
    lesson.display.key("Return")
    saved = os.path.join(lesson.folder, "FOS9_01.TXT")
    wait_for("the answer saved", lambda: os.path.exists(saved) and open(saved, "rb").read() == b"fopen")
    # A lone Alt marks the first item, "Връщане към урока"; Enter runs it.
    time.sleep(0.5)
    lesson.display.key("alt")
    time.sleep(0.3)
    lesson.display.key("Return")
    wait_for("the lesson back", lambda: lesson.window_showing("Tavin - урочно") and not lesson.window_showing(WORKSPACE))
    # Into a menu: "Информация за урока" is two to the left of the first item; Down opens it on its first
    # enabled item, the bibliography.
    lesson.display.key("F10", "Left", "Left", "Down")
    time.sleep(0.3)
    lesson.display.key("Return")
    wait_for("the bibliography shown", lambda: text_of(content) != shown and "литература" in text_of(content).lower())
    # The chooser opened and left with the keyboard.
    lesson.display.key("F10", "Right", "Right", "Return")
    lesson.window("Формиране на цвят/избор на шрифт")
    time.sleep(0.3)
    lesson.display.key("F10", "Right", "Return")
    wait_for("the chooser to close", lambda: not lesson.window_showing("Формиране"))
    # "Изход", and the question's "Да" reached with Tab and pressed with Space.
    lesson.display.key("F10", "Return")
    box = wait_for("the exit question", lesson.dialog)
    yes = wait_for("its \"Да\"", lambda: find(box, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                                                and n.name.replace("&", "") == "Да"))
    focus_by_tab(lesson, yes)
    lesson.display.key("space")
    wait_for("the lesson to end", lambda: not lesson.alive())
    check(lesson.process.returncode == 0, "the lesson ended with status %s" % lesson.process.returncode)


def case_settings_keys(editor):
    """The teacher's settings window by its keys, on the Latin layout the test types with: Alt+F opens
    "Файл", Enter adds no line to a number field, Ctrl+S saves, and with unsaved changes the letter of
    "Затвори" in the menu asks once, Alt+N answers "Не записвай" and the window closes."""
    window = editor.main
    saved = os.path.join(editor.folder, "FOS9.UFG")
    plan = editor.control(window, pyatspi.ROLE_CHECK_BOX, "10 – планът и учебният материал на урока са достъпни")
    editor.click(plan, dx=8)
    wait_for("an unsaved change in the title", lambda: editor.main.name.endswith(" *"))
    # A number field keeps one line.
    time_field = wait_for("the answer time field", lambda: find(window, lambda n: n.getRole() == pyatspi.ROLE_TEXT
                                                               and n.name == "време за отговор (мин:с)"))
    editor.click(time_field)
    before = text_of(time_field)
    editor.display.key("End", "Return")
    time.sleep(0.3)
    check(text_of(time_field) == before, "Enter changed the field to %r" % text_of(time_field))
    # Alt+F opens the file menu and types nothing.
    editor.display.key("alt+f")
    wait_for("the file menu open", lambda: is_showing(editor.menu(window, "Отвори…")))
    check(text_of(time_field) == before, "Alt+F typed into the field: %r" % text_of(time_field))
    editor.display.key("Escape")
    time.sleep(0.3)
    editor.display.key("ctrl+s")
    wait_for("the settings file saved by Ctrl+S", lambda: os.path.exists(saved) and os.path.getsize(saved) == 600)
    wait_for("the title without the mark", lambda: not editor.main.name.endswith(" *"))
    editor.click(plan, dx=8)
    wait_for("another unsaved change", lambda: editor.main.name.endswith(" *"))
    # "За&твори" by its letter on the Latin layout: the key "t".
    editor.display.key("alt+f")
    wait_for("the file menu open", lambda: is_showing(editor.menu(window, "Затвори")))
    editor.display.key("t")
    box = wait_for("the question about the changes", editor.dialog)
    question = " ".join(n.name for n in descendants(box, pyatspi.ROLE_LABEL))
    check("Да бъдат ли записани, преди да се затвори прозорецът?" in question, "the question was %r" % question)
    buttons = sorted(n.name for n in descendants(box, pyatspi.ROLE_PUSH_BUTTON))
    check(buttons == ["Запиши", "Не записвай", "Отказ"], "the question offers %r" % buttons)
    editor.display.key("alt+n")  # "&Не записвай"
    try:
        wait_for("the window to close after one question", lambda: not editor.alive())
    except Failure:
        raise Failure("a second question came instead of the end" if editor.dialog() else "the window stayed open")
    check(editor.process.returncode == 0, "the window ended with status %s" % editor.process.returncode)


SETTINGS_FIELDS = ["Код на урока", "Версия (x 100)", "Дата", "Задачи в урока", "от тях в списъка отначало", "ниво",
                   "подсказка след (мин:с)", "време за отговор (мин:с)", "Точка 1: секунди на 100 знака"]


def case_settings_fit(editor):
    """On a 1024×768 projector the settings window lies within the screen, can be resized, cuts no flag's
    text at its right edge, brings its status line into view by scrolling, and names every field by the
    label before it (its name and its labelled-by relation)."""
    display = editor.display
    window_id = x_window(editor, "Настройки")
    settles_on_screen(display, window_id, "the window")
    hints = subprocess.run(["xprop", "-id", window_id, "WM_NORMAL_HINTS"], env=display.env, capture_output=True,
                           text=True).stdout
    check("maximum size" not in hints, "the window cannot be resized: %s" % hints)
    window = editor.main
    wx, _, ww, _ = extents(window)
    for box in descendants(window, pyatspi.ROLE_CHECK_BOX):
        if is_showing(box):
            bx, _, bw, _ = extents(box)
            check(bx + bw <= wx + ww, "the flag %r reaches beyond the window's right edge" % box.name)
    for name in SETTINGS_FIELDS:
        field = wait_for("the field %r" % name, lambda: find(window, lambda n: n.getRole() == pyatspi.ROLE_TEXT
                                                              and n.name == name))
        labels = [target.name for relation in field.getRelationSet()
                  if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                  for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
        check(name in labels, "the field %r is labelled by %r" % (name, labels))
    # The status line, at the form's foot, is reached by scrolling; once there, it lies within the window.
    status = wait_for("the status line", lambda: find(window, lambda n: n.getRole() == pyatspi.ROLE_LABEL
                                                       and "още не съществува" in n.name))
    bar = wait_for("the vertical scroll bar", lambda: next(
        (b for b in descendants(window, pyatspi.ROLE_SCROLL_BAR) if is_showing(b) and extents(b)[3] > extents(b)[2]),
        None))
    value = bar.queryValue()
    value.currentValue = value.maximumValue
    time.sleep(0.5)
    _, wy, _, wh = extents(window)
    _, sy, _, sh = extents(status)
    if sy + sh > wy + wh:  # the form's foot may lie above the flags: back up until it shows
        value.currentValue = max(0, value.maximumValue - (sy + sh - (wy + wh)) - 20)
        time.sleep(0.5)
        _, sy, _, sh = extents(status)
    check(sy >= wy and sy + sh <= wy + wh, "the status line %r lies outside the window %r" % (
        extents(status), extents(window)))


def hand_in(folder, account, machine, stamp, answers):
    """One run's files in a class folder, as a lesson hands them in: its record, its summary and each
    answer file (task number -> text), in the lesson's Windows-1251 with CR LF."""
    prefix = "%s+%s+%s+" % (account, machine, stamp)
    started = "%s-%s-%sT%s:%s:00+00:00" % (stamp[:4], stamp[4:6], stamp[6:8], stamp[9:11], stamp[11:13])
    record = ("format=1\naccount=%s\nmachine=%s\nstarted=%s\nended=%s\nend=exit\nsettings=/etc/xdg/fos9-lesson/"
              "FOS9.UFG\nsettings-sha256=%s\nmandatory=no\nsummary=otgovori@uchilishte.example\n"
              % (account, machine, started, started, "a" * 64))
    summary = "Има въведен текст по следните задачи:\n"
    files = {}
    for task, text in sorted(answers.items()):
        summary += "Задача  %d\n%s\n" % (task, text)
        files["FOS9_%02d.TXT" % task] = text
        record += "answer=FOS9_%02d.TXT %s\n" % (task, started)
    files["otgovori@uchilishte.example"] = summary
    files["run.txt"] = record
    for name, text in files.items():
        with open(os.path.join(folder, prefix + name), "wb") as out:
            out.write(text.replace("\n", "\r\n").encode("cp1251"))


def lab_class_folder(editor, runs):
    """A class folder beside the settings window's own configuration folders, named by its lab.conf, with
    the runs handed in as the account that runs the test."""
    account = pwd.getpwuid(os.getuid()).pw_name
    folder = os.path.join(editor.folder, "klas")
    os.makedirs(folder)
    for k, answers in enumerate(runs):
        hand_in(folder, account, "lab-%02d" % k, "20261230-10%02d00" % k, answers)
    config = os.path.join(editor.folder, "xdg", "fos9-lesson")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "lab.conf"), "w", encoding="utf-8") as out:
        out.write("class-folder=%s\n" % folder)
    return folder


def case_answers_fit(editor):
    """On a 1024×768 projector the class's answers window opens on the class folder within the screen,
    can be resized, and shows its gradebook, its texts and its status line inside the window."""
    lab_class_folder(editor, [{1: "#include <stdio.h>\nint main(void) { return 0; }", 3: "fopen отваря файл"},
                              {2: "текстов и двоичен файл"}])
    editor.choose_menu(editor.main, "Отговори на класа")
    answers = editor.window("Отговори на класа")
    wait_for("the gradebook's cells", lambda: find(answers, lambda n: n.getRole() == pyatspi.ROLE_TABLE_CELL
                                                    and n.name.startswith("записан")))
    display = editor.display
    window_id = x_window(editor, "Отговори на класа")

    def within_screen():
        (left, top, right, bottom), _ = window_frame(display, window_id)
        return left >= 0 and top >= 0 and right <= 1024 and bottom <= 768

    wait_for("the window's frame within the 1024×768 screen", within_screen)
    hints = subprocess.run(["xprop", "-id", window_id, "WM_NORMAL_HINTS"], env=display.env, capture_output=True,
                           text=True).stdout
    check("maximum size" not in hints, "the window cannot be resized: %s" % hints)
    wx, wy, ww, wh = extents(answers)
    shown = [n for role in (pyatspi.ROLE_LABEL, pyatspi.ROLE_TEXT, pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE)
             for n in descendants(answers, role) if is_showing(n) and role != pyatspi.ROLE_LABEL or n.name]
    check(len(shown) >= 6, "the window shows only %r" % [n.name for n in shown])
    for node in shown:
        x, y, w, h = extents(node)
        check(x >= wx and y >= wy and x + w <= wx + ww and y + h <= wy + wh,
              "%r at %r lies outside the window %r" % (node.name, (x, y, w, h), (wx, wy, ww, wh)))
    wait_for("the status line", lambda: find(answers, lambda n: n.getRole() == pyatspi.ROLE_LABEL
                                              and n.name.startswith("Щракнете клетка")))


def case_settings_own_folder(editor):
    """Opened as from the menu, with no settings file anywhere (its own home and system folders), the
    settings window makes no lesson folder in the documents; the first save makes it and puts the file
    there."""
    own = os.path.join(editor.home, "Documents", "FOS9")
    time.sleep(1)
    check(not os.path.exists(own), "opening the window made %s" % own)
    status = wait_for("the status line", lambda: find(editor.main, lambda n: n.getRole() == pyatspi.ROLE_LABEL
                                                       and "още не съществува" in n.name))
    check(own in status.name, "the window does not open the own folder's file: %r" % status.name)
    plan = editor.control(editor.main, pyatspi.ROLE_CHECK_BOX, "10 – планът и учебният материал на урока са достъпни")
    editor.click(plan, dx=8)
    wait_for("an unsaved change in the title", lambda: editor.main.name.endswith(" *"))
    editor.display.key("ctrl+s")
    saved = os.path.join(own, "FOS9.UFG")
    wait_for("the file saved into the own folder", lambda: os.path.isfile(saved) and os.path.getsize(saved) == 600)


def case_keyboard_task_type(lesson):
    """The task type window without a mouse: the arrows move to the third line and Enter chooses it;
    Escape closes the window choosing nothing."""
    workspace = to_workspace(lesson)
    tasks = lesson.control(workspace, pyatspi.ROLE_LIST, TASKS)
    wait_for("task 1 selected", lambda: [n.strip() for n in selected_items(tasks)] == ["01"])
    for attempt in ("escape", "choose"):
        # "Ниво/Вид на задачи" is the second item of the workspace's menu bar.
        lesson.display.key("F10", "Right", "Return")
        types = lesson.window(TYPES)
        levels = lesson.control(types, pyatspi.ROLE_LIST, LEVELS)
        focus_by_tab(lesson, levels)
        if attempt == "escape":
            lesson.display.key("Down", "Escape")
            wait_for("the window to close", lambda: not lesson.window_showing(TYPES))
            time.sleep(0.3)
            check(lesson.dialog() is None, "Escape asked a question")
            check([n.strip() for n in selected_items(tasks)] == ["01"], "Escape chose a task")
            continue
        lesson.display.key("Down", "Down", "Down")
        # The keyboard's line is the third; nothing is marked as chosen before Enter.
        def keyboard_line():
            return [n.name for n in children(levels) if has_focus(n)]
        try:
            wait_for("the keyboard's line on the third", lambda: keyboard_line() == ["Сложност 1 за задача 2"])
        except Failure:
            raise Failure("the third line is not the one moved to: %r" % keyboard_line())
        time.sleep(0.3)
        check(lesson.window_showing(TYPES) and lesson.dialog() is None, "an arrow key chose a line")
        lesson.display.key("Return")
        box = wait_for("the switch question", lesson.dialog)
        yes = wait_for("its \"Да\"", lambda: find(box, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                                                    and n.name.replace("&", "") == "Да"))
        focus_by_tab(lesson, yes)
        lesson.display.key("space")
        wait_for("the window to close", lambda: not lesson.window_showing(TYPES))
        wait_for("task 2 selected", lambda: [n.strip() for n in selected_items(tasks)] == ["02"])


ROLES_WITHOUT_NAME = {pyatspi.ROLE_FILLER, pyatspi.ROLE_SCROLL_BAR, pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_PANEL,
                      pyatspi.ROLE_SEPARATOR}


def unnamed_controls(window):
    """Showing controls without an accessible name, or without a meaningful role."""
    missing = []

    def walk(node, depth):
        if depth > 8 or node is None:
            return
        role = node.getRole()
        # A label without a caption shows nothing (the ribbons' labels, until they get their tooltips).
        empty_label = role == pyatspi.ROLE_LABEL and not node.name
        if is_showing(node) and role not in ROLES_WITHOUT_NAME and role != pyatspi.ROLE_LIST_ITEM and not empty_label:
            if not node.name.strip() or role in (pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_INVALID):
                missing.append("%s %r" % (node.getRoleName(), node.name))
        if role in (pyatspi.ROLE_LIST, pyatspi.ROLE_TEXT, pyatspi.ROLE_MENU_ITEM):
            return
        for child in children(node):
            walk(child, depth + 1)

    for child in children(window):
        walk(child, 0)
    return missing


def case_accessibility(lesson):
    """Every control a student can see has a name and a role; message boxes are announced as alerts."""
    missing = unnamed_controls(lesson.main)
    check(not missing, "controls of the lesson without a name: %s" % missing)
    picture = find(lesson.main, lambda n: n.getRole() == pyatspi.ROLE_IMAGE and is_showing(n))
    check(picture is not None, "the picture box is not a graphic")
    workspace = to_workspace(lesson)
    time.sleep(0.5)
    missing = unnamed_controls(workspace)
    check(not missing, "controls of the workspace without a name: %s" % missing)
    back_to_lesson(lesson, workspace)
    lesson.choose_menu(lesson.main, "Цвят/шрифт")
    chooser = lesson.window("Формиране на цвят/избор на шрифт")
    missing = unnamed_controls(chooser)
    check(not missing, "controls of the chooser without a name: %s" % missing)
    lesson.choose_menu(chooser, "Отказ")
    wait_for("the chooser to close", lambda: not lesson.window_showing("Формиране"))
    lesson.choose_menu(lesson.main, "Изход")
    box = wait_for("the question", lesson.dialog)
    check(box.getRole() == pyatspi.ROLE_ALERT, "the message box is a %s, not an alert" % box.getRoleName())
    lesson.answer("Не")


SMALL_SCREEN = (1024, 600)
FIRST_POINT = "1. Определение за файл"
LAST_POINT = "3б) файл с директен достъп"


def bottom_in_view(node, outer):
    """Whether the node's lower edge lies inside the outer node's."""
    x, y, w, h = extents(node)
    ox, oy, ow, oh = extents(outer)
    return y + h <= oy + oh


def scroll_locked_plan(lesson, plan, content):
    """Brings the locked plan's last line into view by the wheel and by the scroll bar; a click on it
    changes neither the content nor the plan's choice."""
    shown, chosen = text_of(content), selected_items(plan)
    last = item(plan, LAST_POINT)
    check(not bottom_in_view(last, plan), "the whole plan fits at 1024x600, so nothing shows its scrolling")
    x, y, w, h = extents(plan)
    lesson.display.xdotool("mousemove", "--sync", x + w // 2, y + h // 2)
    lesson.display.xdotool("click", 5)
    wait_for("the last point brought into view by the wheel", lambda: bottom_in_view(last, plan))
    lesson.click(last)
    time.sleep(0.5)
    check(text_of(content) == shown and selected_items(plan) == chosen,
          "a click on the locked plan chose %r" % selected_items(plan))
    lesson.display.xdotool("click", 4)
    wait_for("the plan scrolled back up", lambda: not bottom_in_view(last, plan))
    # The lower arrow of the scroll bar, inside the list's frame at its lower right corner.
    lesson.display.click(x + w - 8, y + h - 7)
    wait_for("the last point brought into view by the scroll bar", lambda: bottom_in_view(last, plan))
    check(not is_enabled(plan), "the plan was unlocked")


def case_small_screen_locked_plan(lesson):
    """At 1024x600 the plan's last line lies below its edge; while a point's time locks the plan, the
    wheel and the scroll bar still bring it into view, and a click on it chooses nothing."""
    plan, content = plan_and_content(lesson)
    lesson.click(item(plan, FIRST_POINT))
    wait_for("point 1 shown and the plan locked",
             lambda: text_of(content).lstrip().startswith("1.") and not is_enabled(plan))
    scroll_locked_plan(lesson, plan, content)
    check(selected_items(plan) == [FIRST_POINT], "point 1 is no longer the chosen one")


def case_small_screen_closed_plan(lesson):
    """At 1024x600 with the lesson's material closed (as the test preset and the built-in settings have
    it), the plan is locked from the start and still scrolls to its last line."""
    content = lesson.control(lesson.main, pyatspi.ROLE_TEXT, CONTENT)
    plan = lesson.control(lesson.main, pyatspi.ROLE_LIST, PLAN)
    check(not is_enabled(plan), "the plan is open")
    scroll_locked_plan(lesson, plan, content)
    check(not selected_items(plan), "a point was chosen")


def pixel(shot, x, y):
    width, _, raw = shot
    at = (y * width + x) * 3
    return tuple(raw[at:at + 3])


def ring_changes(before, after, node, depth=3):
    """How many pixels within `depth` pixels inside the node's edge differ between two screenshots, and
    how many there are."""
    x, y, w, h = extents(node)
    changed = total = 0
    for py in range(y, y + h):
        for px in range(x, x + w):
            if min(px - x, py - y, x + w - 1 - px, y + h - 1 - py) >= depth:
                continue
            total += 1
            changed += pixel(before, px, py) != pixel(after, px, py)
    return changed, total


FOCUSABLE_ROLES = (pyatspi.ROLE_TEXT, pyatspi.ROLE_LIST, pyatspi.ROLE_IMAGE, pyatspi.ROLE_PUSH_BUTTON,
                   pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_TABLE)


def focusable_controls(window):
    found = []
    for role in FOCUSABLE_ROLES:
        found += [n for n in descendants(window, role)
                  if is_showing(n) and n.getState().contains(pyatspi.STATE_FOCUSABLE)]
    return found


def has_focus(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def case_focus_marks(lesson):
    """At 1024x600 every control of the lesson window that Tab reaches shows a mark of the focus at its
    edge; in the plan the point on display keeps the chosen mark while the arrows move a focus frame,
    which Enter would choose."""
    plan, content = plan_and_content(lesson)
    controls = focusable_controls(lesson.main)
    check(len(controls) >= 4, "only %r can take the focus" % [c.name for c in controls])
    marked = set()
    before = lesson.display.screen_rgb()
    previous = None
    for _ in range(2 * len(controls) + 2):
        lesson.display.key("Tab")
        time.sleep(0.3)
        focused = [c for c in controls if has_focus(c)]
        if len(focused) == 1 and focused[0] is not previous:
            node = focused[0]
            seen = {}

            def mark_drawn():
                seen["shot"] = lesson.display.screen_rgb()
                seen["changes"] = ring_changes(before, seen["shot"], node)
                return seen["changes"][0] >= max(30, seen["changes"][1] // 20)

            try:
                wait_for("a focus mark", mark_drawn, timeout=5)
            except Failure:
                raise Failure("%s %r shows no focus mark (%d of %d pixels at its edge changed)"
                              % ((node.getRoleName(), node.name) + seen["changes"]))
            marked.add(node.name)
            previous = node
            before = seen["shot"]
        else:
            before = lesson.display.screen_rgb()
    missing = [c.name for c in controls if c.name not in marked]
    check(not missing, "Tab never reached %r" % missing)

    focus_by_tab(lesson, plan)
    lesson.display.key("Down", "Return")
    wait_for("point 1 chosen by the key", lambda: text_of(content).lstrip().startswith("1."))
    lesson.display.key("Down", "Down")
    third = item(plan, "3. Операции с файл")
    wait_for("the keyboard on point 3", lambda: has_focus(third))
    check(selected_items(plan) == [FIRST_POINT], "the arrows moved the chosen mark to %r" % selected_items(plan))
    keyboard_line = [i.name for i in children(plan) if has_focus(i)]
    check(keyboard_line == [third.name], "the keyboard's line is %r" % keyboard_line)
    # The frame is drawn in the plan's text colour along the line's upper and lower edges.
    text_colour = (201, 206, 206)
    shot = {}

    def framed(node):
        x, y, w, h = extents(node)
        return sum(pixel(shot["now"], px, py) == text_colour for px in range(x, x + w) for py in (y, y + h - 1))

    width = extents(third)[2]
    try:
        wait_for("the keyboard's line framed",
                 lambda: shot.update(now=lesson.display.screen_rgb()) or framed(third) > width // 3, timeout=5)
    except Failure:
        raise Failure("the keyboard's line has no focus frame (%d pixels)" % framed(third))
    off_line = framed(item(plan, "3а) файл с последователен достъп"))
    check(off_line < width // 10, "a line the keyboard is not on is framed (%d pixels)" % off_line)
    check(text_of(content).lstrip().startswith("1."), "moving the keyboard's line chose a point")


STATEMENT = "Съдържание на въпроси/условия на задачи"


def case_drop(lesson):
    """Text dragged from one of the lesson's fields into the answer field is not dropped there: the
    student copies by hand."""
    workspace = to_workspace(lesson)
    statement = lesson.control(workspace, pyatspi.ROLE_TEXT, STATEMENT)
    answer = lesson.control(workspace, pyatspi.ROLE_TEXT, ANSWER)
    wait_for("task 1's statement", lambda: len(text_of(statement).strip()) > 20)
    check(text_of(answer) == "", "the answer field is not empty at first")
    x, y, w, h = extents(statement)
    ax, ay, aw, ah = extents(answer)
    display = lesson.display
    # A word of the statement's second line, selected by a double click, then dragged by its middle.
    word = (x + 40, y + h // 3)
    display.xdotool("mousemove", "--sync", *word)
    display.xdotool("click", "--repeat", 2, "--delay", 80, 1)
    time.sleep(1)  # longer than a double click takes, so the press below is a press of its own
    display.xdotool("mousedown", 1)
    for step in range(1, 21):
        display.xdotool("mousemove", "--sync", word[0] + (ax + aw // 2 - word[0]) * step // 20,
                        word[1] + (ay + ah // 2 - word[1]) * step // 20)
        time.sleep(0.03)
    time.sleep(0.3)
    display.xdotool("mouseup", 1)
    time.sleep(0.8)
    check(lesson.alive(), "the lesson ended")
    check(text_of(answer) == "", "text was dropped into the answer field: %r" % text_of(answer)[:60])


def x_window(program, title_part):
    """The X window of the program whose title holds `title_part`."""
    display = program.display
    return wait_for("the X window %r" % title_part, lambda: next(
        (w for w in subprocess.run(["xdotool", "search", "--pid", str(program.process.pid)], env=display.env,
                                   capture_output=True, text=True).stdout.split()
         if title_part in subprocess.run(["xprop", "-id", w, "WM_NAME"], env=display.env, capture_output=True,
                                         text=True).stdout), None))


def window_frame(display, window_id):
    """The window's frame on screen as (left, top, right, bottom) and its _NET_WM_STATE."""
    info = subprocess.run(["xwininfo", "-id", window_id], env=display.env, capture_output=True, text=True).stdout
    value = {k.strip(): v.strip() for k, _, v in (line.partition(":") for line in info.splitlines()) if v}
    x, y = int(value["Absolute upper-left X"]), int(value["Absolute upper-left Y"])
    w, h = int(value["Width"]), int(value["Height"])
    props = subprocess.run(["xprop", "-id", window_id, "_NET_FRAME_EXTENTS", "_NET_WM_STATE"], env=display.env,
                           capture_output=True, text=True).stdout
    extents_line = next(line for line in props.splitlines() if line.startswith("_NET_FRAME_EXTENTS"))
    left, right, top, bottom = (int(n) for n in extents_line.split("=")[1].split(","))
    state = next(line for line in props.splitlines() if line.startswith("_NET_WM_STATE"))
    return (x - left, y - top, x + w + right, y + h + bottom), state


def frame_extents(display, window_id):
    """What the window manager's frame adds on each side, as _NET_FRAME_EXTENTS gives it."""
    return subprocess.run(["xprop", "-id", window_id, "_NET_FRAME_EXTENTS"], env=display.env, capture_output=True,
                          text=True).stdout.strip()


def frame_on_screen(display, window_id):
    """Whether the window's frame lies within the screen, and the frame."""
    (left, top, right, bottom), _ = window_frame(display, window_id)
    width, height = display.size
    return top >= 0 and left >= 0 and right <= width and bottom <= height, (left, top, right, bottom)


def settles_on_screen(display, window_id, what):
    """Waits until the window lies within the screen, however long the window manager takes to frame it
    (the lesson corrects the frame as it comes), and checks that it stays there."""
    try:
        wait_for("%s within the screen" % what, lambda: frame_on_screen(display, window_id)[0])
        time.sleep(0.5)
        check(frame_on_screen(display, window_id)[0], "left the screen again")
    except Failure:
        raise Failure("%s's frame %r leaves the %d×%d screen" % ((what, frame_on_screen(display, window_id)[1]) +
                                                                tuple(display.size)))


def double_click_title(display, window_id, done):
    """Openbox's "Restore": a double click on the title bar, until `done()` holds. Openbox takes two
    clicks as one double click only when they come close enough together, which on a busy machine they
    may not: a miss is retried once, and said."""
    for attempt in range(2):
        display.xdotool("mousemove", "--sync", 300, 8)
        display.xdotool("click", "--repeat", 2, "--delay", 100, 1)
        try:
            return wait_for("the double click on the title bar taken", done, timeout=5 if attempt == 0 else TIMEOUT)
        except Failure:
            if attempt == 1:
                raise
            print("the double click on the title bar changed nothing in 5 s (its clicks may have come too far apart "
                  "on a busy machine): once more")


def case_restore(lesson):
    """"Restore" on the maximised main window keeps its title bar on the screen."""
    display = lesson.display
    window_id = x_window(lesson, "урочно")
    wait_for("the main window maximised", lambda: "MAXIMIZED_VERT" in window_frame(display, window_id)[1])
    time.sleep(0.5)
    double_click_title(display, window_id, lambda: "MAXIMIZED_VERT" not in window_frame(display, window_id)[1])
    settles_on_screen(display, window_id, "the restored window")
    check(lesson.alive(), "the lesson ended")


def case_restore_slow_manager(lesson):
    """A window manager that says the window is restored and frames it anew only a second later, long
    after the lesson's first look at the frame: the lesson still brings the restored window within the
    screen."""
    display = lesson.display
    window_id = x_window(lesson, "урочно")
    wait_for("the main window maximised", lambda: "MAXIMIZED_VERT" in window_frame(display, window_id)[1])
    time.sleep(0.5)
    maximised = frame_extents(display, window_id)
    openbox = display.processes[1]
    openbox.send_signal(signal.SIGSTOP)
    try:
        # The state that the window manager announces first, set here in its place while it stands still
        # (as an empty list: Qt follows a change of the state, not its removal) ...
        subprocess.run(["xprop", "-id", window_id, "-f", "_NET_WM_STATE", "32a", "-set", "_NET_WM_STATE", ""],
                       env=display.env, check=True)
        time.sleep(1.0)
    finally:
        openbox.send_signal(signal.SIGCONT)
    # ... and the new frame, which it makes on its "Restore".
    double_click_title(display, window_id, lambda: frame_extents(display, window_id) != maximised)
    settles_on_screen(display, window_id, "the restored window")
    check(lesson.alive(), "the lesson ended")


def x_property(display, window_id, name):
    """The value of a window's property as xprop prints it after "=" ("" when it is not set)."""
    out = subprocess.run(["xprop", "-id", window_id, name], env=display.env, capture_output=True, text=True).stdout
    first = out.splitlines()[0] if out else ""
    for mark in ("=", "window id #"):
        if mark in first:
            return first.partition(mark)[2].strip()
    return ""


def shown_normally(display, window_id):
    """Whether the window is mapped and in the normal state: neither iconified nor rolled up."""
    info = subprocess.run(["xwininfo", "-id", window_id], env=display.env, capture_output=True, text=True).stdout
    wm_state = subprocess.run(["xprop", "-id", window_id, "WM_STATE"], env=display.env, capture_output=True,
                              text=True).stdout
    return ("IsViewable" in info and "window state: Normal" in wm_state and
            "SHADED" not in x_property(display, window_id, "_NET_WM_STATE") and
            "HIDDEN" not in x_property(display, window_id, "_NET_WM_STATE"))


def check_stays_shown(lesson, window_id, what, title_bar):
    """Iconified (as a minimise button asks, or xdotool) and rolled up (the wheel on openbox's title bar),
    the window comes back by itself, still maximised; the bounds are a wait, not a race. `title_bar` is
    where the wheel rolls the window up (None: not tried)."""
    display = lesson.display
    hints = [int(v, 16) for v in x_property(display, window_id, "_MOTIF_WM_HINTS").split(",")]
    check(len(hints) == 5 and hints[0] & 3 == 3, "%s: _MOTIF_WM_HINTS %r names no decorations" % (what, hints))
    check(hints[2] == 0x2 | 0x8, "%s: the decorations asked for are %#x, not the title and the border" %
          (what, hints[2]))
    check(not hints[1] & (1 | 8), "%s: the functions %#x allow minimising" % (what, hints[1]))
    display.xdotool("windowminimize", window_id)
    wait_for("%s back from the iconify, maximised" % what, lambda: shown_normally(display, window_id) and
             "MAXIMIZED_VERT" in x_property(display, window_id, "_NET_WM_STATE"))
    if title_bar:
        display.xdotool("mousemove", "--sync", *title_bar)
        display.xdotool("click", 4)
        wait_for("%s unrolled" % what, lambda: shown_normally(display, window_id))
    time.sleep(1)
    check(shown_normally(display, window_id), "%s did not stay shown" % what)
    check(lesson.alive(), "the lesson ended")


def case_no_iconify(lesson):
    """Neither the main window nor the workspace can be iconified or rolled up on openbox: they ask
    for a title and a border only, and come back at once when openbox hides them all the same."""
    main = x_window(lesson, "урочно")
    wait_for("the main window maximised", lambda: "MAXIMIZED_VERT" in x_property(lesson.display, main,
                                                                                   "_NET_WM_STATE"))
    check_stays_shown(lesson, main, "the main window", (300, 8))
    to_workspace(lesson)
    workspace = x_window(lesson, "задачи + речник")
    wait_for("the workspace maximised", lambda: "MAXIMIZED_VERT" in x_property(lesson.display, workspace,
                                                                                 "_NET_WM_STATE"))
    check_stays_shown(lesson, workspace, "the workspace", (300, 8))


def case_minimum_size(lesson):
    """Restored from maximised on a 1024x600 screen, the main window cannot be made smaller than its
    layout was made for (792x546 at 96 dots to the inch), where its labels are cut short."""
    display = lesson.display
    main = x_window(lesson, "урочно")
    wait_for("the main window maximised", lambda: "MAXIMIZED_VERT" in x_property(display, main, "_NET_WM_STATE"))
    time.sleep(0.5)
    display.xdotool("mousemove", "--sync", 300, 8)  # a double click on openbox's title bar restores
    display.xdotool("click", "--repeat", 2, "--delay", 100, 1)
    wait_for("the window restored", lambda: "MAXIMIZED_VERT" not in x_property(display, main, "_NET_WM_STATE"))
    display.xdotool("windowsize", main, 300, 200)

    def size():
        info = subprocess.run(["xwininfo", "-id", main], env=display.env, capture_output=True, text=True).stdout
        value = {k.strip(): v.strip() for k, _, v in (line.partition(":") for line in info.splitlines()) if v}
        return int(value["Width"]), int(value["Height"])

    time.sleep(1)
    width, height = size()
    check(width >= 792 and height >= 546, "the window was made %dx%d" % (width, height))
    topic = lesson.control(lesson.main, pyatspi.ROLE_LABEL, "Тема")
    check(extents(topic)[2] >= 40, "the label \"Тема\" is %d pixels wide" % extents(topic)[2])
    check(lesson.alive(), "the lesson ended")


def case_xfwm4(lesson):
    """On xfwm4 the maximised main window fits the screen's free area below xfwm4's title bar, asks for
    a title and a border only, and comes back from an iconify or a roll-up."""
    display = lesson.display
    main = x_window(lesson, "урочно")
    wait_for("the main window maximised", lambda: "MAXIMIZED_VERT" in x_property(display, main, "_NET_WM_STATE"))
    time.sleep(1)
    (left, top, right, bottom), _ = window_frame(display, main)
    width, height = display.size
    check(left >= 0 and top >= 0 and right <= width and bottom <= height,
          "the maximised frame %r runs off the %dx%d screen" % ((left, top, right, bottom), width, height))
    check_stays_shown(lesson, main, "the main window", None)


def case_full_size_escape(lesson):
    """On an 800x600 screen task 12's illustration is larger than the workspace's picture box: a click
    opens it in the full-size picture window, and Escape closes that, as it closes the lesson's other
    small windows; the workspace stays."""
    workspace = to_workspace(lesson)
    tasks = lesson.control(workspace, pyatspi.ROLE_LIST, TASKS)
    # Task 12 lies below the list's shown lines: reached from task 1's line by the keyboard.
    lesson.click(item(tasks, next(i.name for i in children(tasks) if i.name.strip() == "01")))
    lesson.display.key(*["Down"] * 11, "Return")
    if wait_for("the switch question or task 12", lambda: lesson.dialog() or
                [n.strip() for n in selected_items(tasks)] == ["12"]) is not True:
        lesson.answer("Да")
    wait_for("task 12 chosen", lambda: [n.strip() for n in selected_items(tasks)] == ["12"])
    picture = wait_for("the workspace's picture", lambda: next(iter(descendants(workspace, pyatspi.ROLE_IMAGE)),
                                                                 None))
    lesson.click(picture, dx=40, dy=40)
    lesson.window("Пълен размер на графиката")
    lesson.display.key("Escape")
    wait_for("the full-size window closed", lambda: not lesson.window_showing("Пълен размер на графиката"))
    check(lesson.window_showing(WORKSPACE), "the workspace went too")
    check(lesson.alive(), "the lesson ended")


def stacking(display):
    """The managed windows from the bottom up."""
    value = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], env=display.env, capture_output=True,
                           text=True).stdout.partition("#")[2]
    return [int(w, 16) for w in value.replace(" ", "").split(",") if w]


def above(display, upper, lower):
    """Whether the window `upper` lies above `lower` (both as xdotool names them, in decimal)."""
    order = stacking(display)
    return int(upper) in order and int(lower) in order and order.index(int(upper)) > order.index(int(lower))


def active_window(display):
    return int(subprocess.run(["xdotool", "getactivewindow"], env=display.env, capture_output=True,
                              text=True).stdout.strip() or "0")


def case_companion_front(lesson):
    """The statement viewer, opened by "Фокус" over the full-screen workspace, stays above it when the
    student clicks into the answer field, and "Фокус" chosen again brings it to the front with the
    focus."""
    display = lesson.display
    workspace = to_workspace(lesson)
    workspace_id = x_window(lesson, "задачи + речник")
    answer = lesson.control(workspace, pyatspi.ROLE_TEXT, ANSWER)
    lesson.click(answer)
    lesson.choose_menu(workspace, "Фокус")
    viewer = lesson.window("Изберете желана стойност")
    viewer_id = x_window(lesson, "Изберете желана стойност")
    check(x_property(display, viewer_id, "WM_TRANSIENT_FOR").endswith(hex(int(workspace_id))),
          "the viewer is not owned by the workspace: WM_TRANSIENT_FOR %r" %
          x_property(display, viewer_id, "WM_TRANSIENT_FOR"))
    wait_for("the viewer above the workspace", lambda: above(display, viewer_id, workspace_id))
    # A click into the full-screen workspace gives it the focus but leaves the viewer above it.
    x, y, w, h = extents(answer)
    display.click(x + 10, y + h - 10)
    wait_for("the workspace active", lambda: active_window(display) == int(workspace_id))
    time.sleep(0.5)
    check(above(display, viewer_id, workspace_id), "a click into the workspace buried the viewer")
    # Chosen again, the command brings its window to the front with the focus.
    lesson.choose_menu(workspace, "Фокус")
    wait_for("the viewer active again", lambda: active_window(display) == int(viewer_id))
    check(above(display, viewer_id, workspace_id), "the viewer is below the workspace")
    check(lesson.alive(), "the lesson ended")


def case_xwayland_clipboard(lesson):
    """On a Wayland desktop with XWayland the lesson is an X client, and a Wayland program's copy is
    emptied at once: the X server's own stamps show the lesson taking the clipboard within two of its
    0.1 s periods of the copy's arrival, give or take the scheduling delay that a timer beside the lesson
    meets at the same time (a lesson that stopped emptying never takes it)."""
    display = lesson.display
    windows = subprocess.run(["xdotool", "search", "--pid", str(lesson.process.pid)], env=display.env,
                             capture_output=True, text=True).stdout.split()
    check(windows, "the lesson has no window on XWayland %s: it is not an X client" % display.xwayland)
    watch = SelectionWatch(display.xwayland)
    lessons = watch.client(windows[0])
    try:
        for attempt in range(3):
            watch.changes()
            probe = SchedulingProbe()
            display.wayland_copy("copied elsewhere %d" % attempt)
            copied = time.monotonic()
            wait_for("the copy emptied", lambda: display.wayland_clipboard() == "")
            seen = time.monotonic() - copied
            delay = probe.stop()
            changes = watch.changes()
            arrived = next((i for i, (owner, _) in enumerate(changes) if watch.client(owner) != lessons), None)
            check(arrived is not None, "copy %d never reached the X display: %r" % (attempt + 1, changes))
            taken = next((stamp for owner, stamp in changes[arrived:] if watch.client(owner) == lessons), None)
            check(taken is not None, "the lesson never took the clipboard after copy %d: %r" % (attempt + 1, changes))
            stayed = (taken - changes[arrived][1]) % 2**32
            bound = 200 + delay * 1000
            print("copy %d: taken by the lesson %d ms after it reached the X display (bound %.0f ms, of which the "
                  "probe's delay %.0f ms); the test's polling saw it gone after %.0f ms" % (
                      attempt + 1, stayed, bound, delay * 1000, seen * 1000))
            check(stayed <= bound, "copy %d stayed %d ms on the clipboard, beyond 200 ms and the %.0f ms delay of a "
                  "timer beside the lesson" % (attempt + 1, stayed, delay * 1000))
            time.sleep(0.5)
    finally:
        watch.close()


WAYLAND_NOTE = ("Урокът работи на работен плот Wayland без X сървър. "
                "Тук той може да не успее да изпразва буфера за обмен, така че копираното в другите програми "
                "може да бъде поставено в урока. "
                "За да работи урокът изцяло, влезте в сесия с X, например „GNOME on Xorg“, или инсталирайте "
                "XWayland (пакетът xwayland).")


def case_wayland_only(lesson):
    """On Wayland without X the lesson runs natively, says in its window at the start (and once in its
    log) that other programs' copies may stay and what to do, and leaves the clipboard alone instead of
    failing to take it on every tick."""
    box = wait_for("the Wayland note", lesson.dialog)
    said = " ".join(n.name for n in descendants(box, pyatspi.ROLE_LABEL))
    check(WAYLAND_NOTE in " ".join(said.split()), "the note says %r" % said)
    buttons = descendants(box, pyatspi.ROLE_PUSH_BUTTON)
    check(len(buttons) == 1, "the note has the buttons %r" % [b.name for b in buttons])
    buttons[0].queryAction().doAction(0)  # no X server here for a click: pressed through its action
    wait_for("the note to close", lambda: lesson.dialog() is None)
    plan, _ = plan_and_content(lesson)
    check(is_showing(plan), "the plan is not shown")
    time.sleep(3)  # thirty ticks
    check(lesson.alive(), "the lesson ended")
    check(lesson.dialog() is None, "a message came again")
    with open(lesson.display.lesson_errors, encoding="utf-8", errors="replace") as errors:
        said = errors.read()
    notice = "Урокът е на Wayland без X сървър: там той може да не успее да изпразва буфера за обмен на другите програми."
    check(said.count(notice) == 1, "the notice was not said once: %r" % said)


SUMMARY_HEADER = "Има въведен текст по следните задачи:"


def summaries(folder):
    """The answers summaries in a folder, by name, as text."""
    found = {}
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and "@" in name:
            with open(path, "rb") as f:
                found[name] = f.read().decode("cp1251")
    return found


def type_answer(lesson, text):
    workspace = to_workspace(lesson)
    answer = lesson.control(workspace, pyatspi.ROLE_TEXT, ANSWER)
    lesson.click(answer)
    lesson.display.type(text)
    wait_for("the typed answer", lambda: text_of(answer) == text)
    return workspace


def case_ending_signal(lesson):
    """A logout's SIGTERM ends the lesson by itself, and the summary holds the answer being typed."""
    type_answer(lesson, "answer typed at the bell")
    lesson.process.send_signal(signal.SIGTERM)
    try:
        lesson.process.wait(10)
    except subprocess.TimeoutExpired:
        raise Failure("the lesson did not end after SIGTERM")
    check(lesson.process.returncode == 0, "the lesson ended with status %s" % lesson.process.returncode)
    found = summaries(lesson.folder)
    check(len(found) == 1, "summaries written: %r" % sorted(found))
    text = next(iter(found.values()))
    check(text == SUMMARY_HEADER + "\r\nЗадача  1\r\nanswer typed at the bell\r\n", "the summary holds %r" % text)


def case_display_gone(lesson):
    """At a logout the display manager ends the X server: the summary still holds the answer typed."""
    type_answer(lesson, "answer typed as the screen went")
    xvfb = lesson.display.processes[0]
    xvfb.terminate()
    xvfb.wait(10)
    try:
        lesson.process.wait(10)
    except subprocess.TimeoutExpired:
        raise Failure("the lesson did not end when its display went")
    found = summaries(lesson.folder)
    check(len(found) == 1, "summaries written: %r (the lesson ended with %s)" % (sorted(found), lesson.process.returncode))
    text = next(iter(found.values()))
    check(text == SUMMARY_HEADER + "\r\nЗадача  1\r\nanswer typed as the screen went\r\n", "the summary holds %r" % text)


FIRST_ANSWER = "answer of task one"
THIRD_ANSWER = "answer of task three"


def switch_question_open(lesson):
    """As at the bell: an answer typed for task 1, task 3 chosen ("Да") and answered, then task 1's line
    clicked, so that the task list highlights task 1 while task 3's statement and answer are shown and
    "Да премина ли към друга задача?" waits. Gives the two answers as their field showed them."""
    workspace = to_workspace(lesson)
    tasks = lesson.control(workspace, pyatspi.ROLE_LIST, TASKS)
    answer = lesson.control(workspace, pyatspi.ROLE_TEXT, ANSWER)
    statement = lesson.control(workspace, pyatspi.ROLE_TEXT, STATEMENT)

    def line(number):
        return wait_for("task line %s" % number, lambda: next((i for i in children(tasks) if i.name.strip() == number),
                                                              None))

    lesson.click(answer)
    lesson.display.type(FIRST_ANSWER)
    # A task's answer starts as the lesson's initial one, a single space, which the typing may follow.
    wait_for("task 1's answer typed", lambda: text_of(answer).strip() == FIRST_ANSWER)
    first = text_of(answer)
    first_statement = text_of(statement)
    lesson.click(line("03"))
    lesson.answer("Да")
    wait_for("task 3's statement", lambda: text_of(statement) != first_statement)
    wait_for("task 3's empty answer", lambda: text_of(answer).strip() == "")
    lesson.click(answer)
    lesson.display.type(THIRD_ANSWER)
    wait_for("task 3's answer typed", lambda: text_of(answer).strip() == THIRD_ANSWER)
    third = text_of(answer)
    lesson.click(line("01"))
    box = wait_for("the switch question", lesson.dialog)
    text = " ".join(n.name for n in descendants(box, pyatspi.ROLE_LABEL))
    check("Да премина ли към друга задача?" in text, "the question is %r" % text)
    wait_for("task 1's line highlighted", lambda: [n.strip() for n in selected_items(tasks)] == ["01"])
    return first, third


def check_both_answers(lesson, how, first, third):
    found = summaries(lesson.folder)
    check(len(found) == 1, "summaries written: %r (the lesson ended with %s)" % (sorted(found), lesson.process.returncode))
    text = next(iter(found.values()))
    check(text == SUMMARY_HEADER + "\r\nЗадача  1\r\n" + first + "\r\nЗадача  3\r\n" + third + "\r\n",
          "ended by %s with the switch question open, the summary holds %r" % (how, text))


def wait_for_end(lesson, how):
    try:
        lesson.process.wait(10)
    except subprocess.TimeoutExpired:
        raise Failure("the lesson did not end after %s" % how)


def case_bell_signal(lesson):
    """SIGTERM while the switch question waits: each answer goes under its own task."""
    first, third = switch_question_open(lesson)
    lesson.process.send_signal(signal.SIGTERM)
    wait_for_end(lesson, "SIGTERM")
    check(lesson.process.returncode == 0, "the lesson ended with status %s" % lesson.process.returncode)
    check_both_answers(lesson, "SIGTERM", first, third)


def case_bell_display_gone(lesson):
    """The X server ends while the switch question waits: each answer goes under its own task."""
    first, third = switch_question_open(lesson)
    xvfb = lesson.display.processes[0]
    xvfb.terminate()
    xvfb.wait(10)
    wait_for_end(lesson, "its display went")
    check_both_answers(lesson, "the display's end", first, third)


def case_term_and_hup(lesson):
    """A logout's SIGTERM and SIGHUP, back to back: the second does not cut the summary short."""
    type_answer(lesson, "answer typed at the logout")
    lesson.process.send_signal(signal.SIGTERM)
    lesson.process.send_signal(signal.SIGHUP)
    wait_for_end(lesson, "SIGTERM and SIGHUP")
    check(lesson.process.returncode == 0, "the lesson ended with status %s" % lesson.process.returncode)
    found = summaries(lesson.folder)
    check(len(found) == 1, "summaries written: %r" % sorted(found))
    text = next(iter(found.values()))
    check(text == SUMMARY_HEADER + "\r\nЗадача  1\r\nanswer typed at the logout\r\n", "the summary holds %r" % text)


def tmpfs_folder():
    """A lesson folder on a RAM disk of its own (mounted only by root; elsewhere a plain folder)."""
    folder = tempfile.mkdtemp(prefix="lesson-tmpfs-")
    if os.geteuid() == 0 and subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4m", "tmpfs", folder]).returncode == 0:
        atexit.register(lambda: subprocess.run(["umount", "-l", folder]).returncode == 0 and shutil.rmtree(
            folder, ignore_errors=True))
    return folder


def case_ram_disk(lesson):
    """Started from a folder on a RAM disk, the student is told why the answers cannot be kept, and
    "Изход" with a typed answer asks before leaving it behind."""
    if subprocess.run(["stat", "-f", "-c", "%T", lesson.folder], capture_output=True, text=True).stdout.strip() != "tmpfs":
        print("skipped ram_disk: mounting a RAM disk needs root, and this test does not run as root")
        return
    lesson.choose_menu(lesson.main, "Задачи/Речник")
    text = lesson.answer("Добре")
    check("временна памет" in text and "RAM диск" in text, "the notice says %r" % text)
    workspace = lesson.window(WORKSPACE)
    check(not is_enabled(lesson.menu(workspace, "Запис")), "saving is offered on a RAM disk")
    answer = lesson.control(workspace, pyatspi.ROLE_TEXT, ANSWER)
    lesson.click(answer)
    lesson.display.type("lost answer")
    wait_for("the typed answer", lambda: text_of(answer) == "lost answer")
    back_to_lesson(lesson, workspace)
    lesson.choose_menu(lesson.main, "Изход")
    question = wait_for("the exit question", lesson.dialog)
    yes = wait_for("button Да", lambda: find(question, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and
                                             n.name.replace("&", "") == "Да"))
    lesson.click(yes)
    wait_for("the next question", lambda: lesson.dialog() is not None and "изход от урока?" not in " ".join(
        n.name for n in descendants(lesson.dialog(), pyatspi.ROLE_LABEL)))
    text = lesson.answer("Не")
    check("не може да бъде записан" in text and "RAM диск" in text, "the question says %r" % text)
    time.sleep(0.5)
    check(lesson.alive(), "\"Не\" ended the lesson")
    check(lesson.dialog() is None and not summaries(lesson.folder), "a summary was written on a RAM disk")


def case_system_settings(lesson):
    """With a settings file only in the system's configuration folder and a fresh home, the lesson
    opens with those settings and saves the answers in the home, never beside that file."""
    check(lesson.dialog() is None, "a settings file message was shown")
    plan, content = plan_and_content(lesson)
    check(is_enabled(plan), "the plan is locked: the system-wide settings were not read")
    workspace = type_answer(lesson, "lab answer")
    lesson.choose_menu(workspace, "Запис")
    lesson.choose_menu(workspace, "Запис само решение")
    own = os.path.join(lesson.folder, "home", "Documents", "FOS9")
    saved = os.path.join(own, "FOS9_01.TXT")
    wait_for("the answer file in the home", lambda: os.path.isfile(saved))
    with open(saved, "rb") as f:
        check(f.read() == b"lab answer", "the answer file holds something else")
    check(sorted(os.listdir(os.path.join(lesson.folder, "xdg", "fos9-lesson"))) == ["FOS9.UFG"],
          "something was written beside the system-wide file")


def system_settings_environment(folder):
    home = os.path.join(folder, "home")
    os.makedirs(home)
    return {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CONFIG_DIRS": "/nonexistent:" + os.path.join(folder, "xdg")}


CASES = {
    "ending_signal": (case_ending_signal, dict(flags={1, 12, 16})),
    # Qt's X connection ends the program with status 1 when the server goes.
    "display_gone": (case_display_gone, dict(flags={1, 12, 16}, status=1)),
    # Task 1's own 20 seconds would run out while the student works on both tasks.
    "bell_signal": (case_bell_signal, dict(flags={1, 12, 16}, task_times={1: 3000})),
    "bell_display_gone": (case_bell_display_gone, dict(flags={1, 12, 16}, task_times={1: 3000}, status=1)),
    "term_and_hup": (case_term_and_hup, dict(flags={1, 12, 16})),
    "ram_disk": (case_ram_disk, dict(flags={1, 11, 12, 16}, folder=tmpfs_folder)),
    "system_settings": (case_system_settings, dict(
        flags={1, 10, 11, 16}, environment=system_settings_environment,
        settings_file=lambda folder: os.path.join(folder, "xdg", "fos9-lesson", "FOS9.UFG"))),
    "task_type_window": (case_task_type_window, dict(flags={1, 8, 10, 16, 26})),
    "plan_round_trips": (case_plan_round_trips, dict(flags={10, 16})),
    "right_click": (case_right_click, dict(flags={10, 16})),
    "ampersand": (case_ampersand, dict(flags={10, 16, 20})),
    "ribbon_round_trip": (case_ribbon_round_trip, dict(flags={10, 16, 19}, point_factor=1)),
    "paste": (case_paste, dict(flags={1, 16})),
    "exit": (case_exit, dict(flags={10})),
    "task_clock": (case_task_clock, dict(flags={1, 3, 16})),
    "keyboard": (case_keyboard, dict(flags={1, 7, 10, 11, 16, 17, 24})),
    # A point's time long enough to keep the plan locked for the whole case.
    "small_screen_locked_plan": (case_small_screen_locked_plan, dict(
        flags={10, 16}, point_factor=50, display=lambda: Display(size=SMALL_SCREEN))),
    "small_screen_closed_plan": (case_small_screen_closed_plan, dict(
        flags={16}, display=lambda: Display(size=SMALL_SCREEN))),
    "focus_marks": (case_focus_marks, dict(flags={10, 16, 17}, display=lambda: Display(size=SMALL_SCREEN))),
    "keyboard_task_type": (case_keyboard_task_type, dict(flags={1, 8, 10, 16, 26})),
    "accessibility": (case_accessibility, dict(flags={1, 3, 4, 7, 10, 16})),
    "drop": (case_drop, dict(flags={1, 16})),
    "restore": (case_restore, dict(flags={10})),
    "no_iconify": (case_no_iconify, dict(flags={1, 10, 16})),
    "full_size_escape": (case_full_size_escape, dict(flags={1, 16}, display=lambda: Display(size=(800, 600)))),
    "minimum_size": (case_minimum_size, dict(flags={10}, display=lambda: Display(size=(1024, 600)))),
    "xfwm4": (case_xfwm4, dict(flags={10}, display=lambda: Display(size=(1024, 600), manager="xfwm4"))),
    "companion_front": (case_companion_front, dict(flags={1, 16, 24})),
    "restore_slow_manager": (case_restore_slow_manager, dict(flags={10})),
    "xwayland_clipboard": (case_xwayland_clipboard, dict(flags={10}, display=WestonDisplay)),
    "wayland_only": (case_wayland_only, dict(flags={10}, display=WaylandOnlyDisplay)),
    "settings_keys": (case_settings_keys, dict(window=SettingsWindow)),
    "settings_fit": (case_settings_fit, dict(window=SettingsWindow, display=lambda: Display(size=(1024, 768)))),
    "settings_own_folder": (case_settings_own_folder, dict(window=SettingsWindow, named=False)),
    "answers_fit": (case_answers_fit, dict(window=SettingsWindow, display=lambda: Display(size=(1024, 768)))),
}


def main():
    # Stopped from outside, the cases still close the lesson, openbox and Xvfb they started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    parser = argparse.ArgumentParser()
    parser.add_argument("--lesson", required=True)
    parser.add_argument("--settings-tool", required=True)
    parser.add_argument("--case", choices=sorted(CASES), action="append")
    parser.add_argument("--artifacts", default=tempfile.gettempdir(), help="where a failed case leaves its screenshot")
    options = parser.parse_args()
    options.lesson = os.path.abspath(options.lesson)
    options.settings_tool = os.path.abspath(options.settings_tool)
    failed = 0
    for name in options.case or sorted(CASES):
        run, settings = CASES[name]
        settings = dict(settings)
        make_display = settings.pop("display", Display)
        status = settings.pop("status", 0)
        display = lesson = None
        try:
            # A display that fails to start ends what it started itself, and fails this case alone.
            display = make_display()
            lesson = settings.pop("window", Lesson)(display, options.lesson, options.settings_tool, **settings)
            run(lesson)
            if lesson.process.poll() not in (None, status):
                raise Failure("the lesson ended with status %s" % lesson.process.returncode)
            print("ok %s" % name)
        except Exception:
            failed += 1
            print("FAILED %s" % name)
            traceback.print_exc()
            if display:
                shot = os.path.join(options.artifacts, "real-window-%s.png" % name)
                subprocess.run(["import", "-window", "root", shot], env=display.env)
                print("screenshot: %s" % shot)
        finally:
            if lesson:
                lesson.close()
            if display:
                display.close()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
