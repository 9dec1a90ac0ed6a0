#!/usr/bin/python3
# -*- coding: utf-8 -*-
"""Рисува илюстрациите към урока „Файлове и взаимодействие с ОС“.

Стартиране:  python3 draw_pictures.py
Всички картинки се записват в папката, в която се намира този файл.
Размерът в пиксели е размерът за показване в туипове, разделен на 15.

Всяка картинка се рисува в три пъти по-голям мащаб и после се смалява,
за да се получат гладки линии и четлив текст.
"""

import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
SCALE = 3
JPEG_QUALITY = 90

FONT_DIRS = [
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/truetype/liberation",
]
FONT_FILES = {
    "sans": ["DejaVuSans.ttf", "LiberationSans-Regular.ttf"],
    "bold": ["DejaVuSans-Bold.ttf", "LiberationSans-Bold.ttf"],
    "cond": ["DejaVuSansCondensed.ttf", "LiberationSansNarrow-Regular.ttf"],
    "condbold": ["DejaVuSansCondensed-Bold.ttf", "LiberationSansNarrow-Bold.ttf"],
    "mono": ["DejaVuSansMono.ttf", "LiberationMono-Regular.ttf"],
    "monobold": ["DejaVuSansMono-Bold.ttf", "LiberationMono-Bold.ttf"],
    "serif": ["LiberationSerif-Regular.ttf", "DejaVuSerif.ttf"],
    "serifbold": ["LiberationSerif-Bold.ttf", "DejaVuSerif-Bold.ttf"],
}

# Цветове
BLACK = (20, 20, 30)
WHITE = (255, 255, 255)
PAPER = (253, 251, 243)
NAVY = (28, 52, 110)
BLUE = (60, 110, 190)
LIGHT_BLUE = (214, 229, 250)
PALE_BLUE = (236, 243, 253)
GREEN = (30, 120, 50)
LIGHT_GREEN = (220, 242, 220)
RED = (190, 30, 30)
LIGHT_RED = (252, 222, 218)
ORANGE = (235, 140, 20)
YELLOW = (255, 221, 90)
GREY = (120, 120, 130)
LIGHT_GREY = (225, 225, 230)

_font_cache = {}


def font(kind, size):
    """Шрифт с кирилица; size е в крайни пиксели."""
    key = (kind, size)
    if key not in _font_cache:
        for name in FONT_FILES[kind]:
            for folder in FONT_DIRS:
                path = os.path.join(folder, name)
                if os.path.exists(path):
                    _font_cache[key] = ImageFont.truetype(path, int(round(size * SCALE)))
                    break
            if key in _font_cache:
                break
        else:
            sys.exit("Липсва шрифт от вида " + kind)
    return _font_cache[key]


class Canvas:
    """Платно, на което координатите се задават в крайни пиксели."""

    def __init__(self, width, height, background=WHITE):
        self.width = width
        self.height = height
        self.image = Image.new("RGB", (width * SCALE, height * SCALE), background)
        self.draw = ImageDraw.Draw(self.image)

    @staticmethod
    def _p(points):
        return [(x * SCALE, y * SCALE) for x, y in points]

    @staticmethod
    def _w(width):
        return max(1, int(round(width * SCALE)))

    def rect(self, x0, y0, x1, y1, fill=None, outline=BLACK, width=1.0, radius=0):
        box = [x0 * SCALE, y0 * SCALE, x1 * SCALE, y1 * SCALE]
        if radius:
            self.draw.rounded_rectangle(box, radius=radius * SCALE, fill=fill,
                                        outline=outline, width=self._w(width))
        else:
            self.draw.rectangle(box, fill=fill, outline=outline, width=self._w(width))

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=BLACK, width=1.0):
        self.draw.ellipse([x0 * SCALE, y0 * SCALE, x1 * SCALE, y1 * SCALE],
                          fill=fill, outline=outline, width=self._w(width))

    def chord(self, x0, y0, x1, y1, start, end, fill=None, outline=BLACK, width=1.0):
        self.draw.chord([x0 * SCALE, y0 * SCALE, x1 * SCALE, y1 * SCALE], start, end,
                        fill=fill, outline=outline, width=self._w(width))

    def arc(self, x0, y0, x1, y1, start, end, fill=BLACK, width=1.0):
        self.draw.arc([x0 * SCALE, y0 * SCALE, x1 * SCALE, y1 * SCALE], start, end,
                      fill=fill, width=self._w(width))

    def polygon(self, points, fill=None, outline=BLACK, width=1.0):
        self.draw.polygon(self._p(points), fill=fill)
        if outline is not None:
            pts = list(points) + [points[0]]
            self.line(pts, fill=outline, width=width)

    def line(self, points, fill=BLACK, width=1.0):
        self.draw.line(self._p(points), fill=fill, width=self._w(width), joint="curve")

    def dashed(self, x0, y0, x1, y1, fill=BLACK, width=1.0, dash=4.0, gap=3.0):
        length = ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5
        if length == 0:
            return
        dx, dy = (x1 - x0) / length, (y1 - y0) / length
        pos = 0.0
        while pos < length:
            end = min(pos + dash, length)
            self.line([(x0 + dx * pos, y0 + dy * pos), (x0 + dx * end, y0 + dy * end)],
                      fill=fill, width=width)
            pos = end + gap

    def arrow(self, points, fill=BLACK, width=1.5, head=7.0):
        """Начупена линия със стрелка в последната точка."""
        (xa, ya), (xb, yb) = points[-2], points[-1]
        length = ((xb - xa) ** 2 + (yb - ya) ** 2) ** 0.5
        ux, uy = (xb - xa) / length, (yb - ya) / length
        base = (xb - ux * head, yb - uy * head)
        self.line(list(points[:-1]) + [base], fill=fill, width=width)
        half = head * 0.45
        tip = [(xb, yb),
               (base[0] - uy * half, base[1] + ux * half),
               (base[0] + uy * half, base[1] - ux * half)]
        self.draw.polygon(self._p(tip), fill=fill)

    def text_size(self, text, fnt):
        box = self.draw.textbbox((0, 0), text, font=fnt, anchor="ls")
        return (box[2] - box[0]) / SCALE, (box[3] - box[1]) / SCALE

    def text(self, x, y, text, fnt, fill=BLACK, anchor="mm"):
        """Текст; по подразбиране (x, y) е средата му."""
        self.draw.text((x * SCALE, y * SCALE), text, font=fnt, fill=fill, anchor=anchor)

    def lines(self, x, y, rows, fnt, fill=BLACK, spacing=1.2):
        """Няколко реда, центрирани около точката (x, y)."""
        step = fnt.size / SCALE * spacing
        top = y - step * (len(rows) - 1) / 2
        for i, row in enumerate(rows):
            self.text(x, top + i * step, row, fnt, fill=fill)

    def power(self, x, y, mantissa, exponent, fnt, small, fill=BLACK):
        """Записва mantissa·10 със степен exponent; (x, y) е лявата среда."""
        base = mantissa + "·10"
        w, _ = self.text_size(base, fnt)
        self.text(x, y, base, fnt, fill=fill, anchor="lm")
        self.text(x + w + 0.5, y - fnt.size / SCALE * 0.32, exponent, small, fill=fill, anchor="lm")
        we, _ = self.text_size(exponent, small)
        return x + w + 0.5 + we

    def finish(self):
        return self.image.resize((self.width, self.height), Image.LANCZOS)


def save_jpeg(canvas, name):
    path = os.path.join(HERE, name)
    canvas.finish().save(path, "JPEG", quality=JPEG_QUALITY)
    return path


def save_gif(canvas, name):
    """Записва PNG във временна папка и го превръща в GIF с ImageMagick;
    ако ImageMagick липсва, GIF-ът се записва направо от PIL."""
    path = os.path.join(HERE, name)
    picture = canvas.finish()
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "picture.png")
        picture.save(png, "PNG")
        try:
            subprocess.run(["convert", png, path], check=True)
            return path
        except (OSError, subprocess.CalledProcessError):
            pass
    picture.convert("P", palette=Image.ADAPTIVE, colors=128).save(path, "GIF")
    return path


# ---------------------------------------------------------------------------
# Г1: файлът като редица от байтове върху диска
# ---------------------------------------------------------------------------
def draw_file():
    c = Canvas(203, 201, PAPER)
    c.text(101, 14, "файл", font("bold", 17), fill=NAVY)

    # етикет с името на файла
    c.rect(14, 31, 92, 50, fill=YELLOW, outline=ORANGE, width=1.2, radius=4)
    c.text(53, 40.5, "vhod.txt", font("monobold", 11))

    # редица от клетки - по един байт в клетка
    cells = ["1", "2", " ", "7", "\\n"]
    left, top, size = 14, 54, 25
    for i, ch in enumerate(cells):
        x0 = left + i * size
        c.rect(x0, top, x0 + size, top + size, fill=WHITE, outline=NAVY, width=1.3)
        if ch == " ":
            # интервалът се показва като малка „чашка“
            c.line([(x0 + 8, top + 15), (x0 + 8, top + 18), (x0 + 17, top + 18), (x0 + 17, top + 15)],
                   fill=BLACK, width=1.2)
        else:
            c.text(x0 + size / 2, top + size / 2, ch, font("monobold", 13))
        c.text(x0 + size / 2, top + size + 8, str(i), font("sans", 9), fill=GREY)

    # краят на файла не е клетка: това е позицията след последния байт
    end_x = left + len(cells) * size
    c.line([(end_x, top - 7), (end_x, top + size + 4)], fill=RED, width=2.2)
    c.polygon([(end_x - 4, top - 11), (end_x + 4, top - 11), (end_x, top - 5)], fill=RED, outline=None)
    c.text(end_x + 5, top + 7, "край", font("bold", 11), fill=RED, anchor="lm")
    c.text(end_x + 5, top + 19, "позиция 5", font("sans", 9), fill=RED, anchor="lm")
    # '\n' е един байт само в Linux; в Windows текстовият режим го записва като CR LF
    c.text(left + len(cells) * size / 2, top + size + 20, "байтове на файла (в Linux)", font("sans", 10), fill=GREY)
    c.text(101, top + size + 33, "четене от позиция 5 дава EOF", font("sans", 9.5), fill=RED)

    # твърд диск: цилиндър
    cx, rx, ry = 101, 70, 16
    body_top, body_bottom = 138, 175
    c.rect(cx - rx, body_top, cx + rx, body_bottom, fill=LIGHT_GREY, outline=None)
    c.ellipse(cx - rx, body_bottom - ry, cx + rx, body_bottom + ry, fill=LIGHT_GREY, outline=GREY, width=1.3)
    c.rect(cx - rx + 1, body_top, cx + rx - 1, body_bottom, fill=LIGHT_GREY, outline=None)
    c.line([(cx - rx, body_top), (cx - rx, body_bottom)], fill=GREY, width=1.3)
    c.line([(cx + rx, body_top), (cx + rx, body_bottom)], fill=GREY, width=1.3)
    c.ellipse(cx - rx, body_top - ry, cx + rx, body_top + ry, fill=(240, 240, 244), outline=GREY, width=1.3)
    c.ellipse(cx - 12, body_top - 4, cx + 12, body_top + 4, fill=LIGHT_GREY, outline=GREY, width=1)
    # записаният файл - тъмна ивица върху пистата
    c.arc(cx - 52, body_top - 11, cx + 52, body_top + 11, 25, 155, fill=BLUE, width=3)
    c.text(cx, 168, "диск", font("bold", 13), fill=NAVY)

    # пунктир от редицата към мястото, където е записана на диска
    c.dashed(left + 2, top + size + 40, cx - 44, body_top + 8, fill=BLUE, width=1)
    c.dashed(end_x - 2, top + size + 40, cx + 44, body_top + 8, fill=BLUE, width=1)
    return save_jpeg(c, "Grafika_G_1.jpg")


# ---------------------------------------------------------------------------
# Г2: числов триъгълник с най-добрия път
# ---------------------------------------------------------------------------
TRIANGLE = [
    [6],
    [3, 8],
    [9, 2, 4],
    [1, 7, 5, 3],
    [4, 2, 9, 6, 8],
]
# Тук „алчният“ избор (винаги по-голямото от двете числа отдолу) дава
# 6 + 8 + 4 + 5 + 9 = 32, а най-добрият път е с по-голяма сума.


def best_path(rows):
    """Връща (най-голямата сума, индексите на пътя отгоре надолу).
    От число в ред i се слиза до едно от двете съседни числа в ред i+1."""
    best = list(rows[-1])
    choice = []
    for row in reversed(rows[:-1]):
        step, new = [], []
        for j, value in enumerate(row):
            k = j if best[j] >= best[j + 1] else j + 1
            step.append(k)
            new.append(value + best[k])
        choice.insert(0, step)
        best = new
    path = [0]
    for step in choice:
        path.append(step[path[-1]])
    return best[0], path


def check_best_path(rows):
    """Сравнява best_path с пълно изброяване на всички пътища."""
    total, path = best_path(rows)
    best_any = None
    for mask in range(2 ** (len(rows) - 1)):
        j, s = 0, rows[0][0]
        for i in range(1, len(rows)):
            j += (mask >> (i - 1)) & 1
            s += rows[i][j]
        best_any = s if best_any is None else max(best_any, s)
    ok_steps = all(path[i + 1] - path[i] in (0, 1) for i in range(len(path) - 1))
    if total != best_any or not ok_steps or sum(rows[i][k] for i, k in enumerate(path)) != total:
        sys.exit("Грешка в намирането на най-добрия път")


def draw_triangle():
    c = Canvas(217, 217, WHITE)
    check_best_path(TRIANGLE)
    total, path = best_path(TRIANGLE)
    c.text(108.5, 13, "Числов триъгълник", font("bold", 13), fill=NAVY)

    r, dx, dy, top = 14, 40, 33, 44
    centre = {}
    for i, row in enumerate(TRIANGLE):
        for j in range(len(row)):
            centre[(i, j)] = (108.5 + (j - i / 2) * dx, top + i * dy)

    # връзки между съседните числа
    for i in range(len(TRIANGLE) - 1):
        for j in range(len(TRIANGLE[i])):
            for k in (j, j + 1):
                on_path = path[i] == j and path[i + 1] == k
                (x0, y0), (x1, y1) = centre[(i, j)], centre[(i + 1, k)]
                c.line([(x0, y0), (x1, y1)], fill=RED if on_path else LIGHT_GREY,
                       width=3 if on_path else 1.3)

    for (i, j), (x, y) in centre.items():
        on_path = path[i] == j
        c.ellipse(x - r, y - r, x + r, y + r,
                  fill=YELLOW if on_path else PALE_BLUE,
                  outline=RED if on_path else BLUE, width=2 if on_path else 1.2)
        c.text(x, y + 0.5, str(TRIANGLE[i][j]), font("bold", 13), fill=BLACK)

    terms = " + ".join(str(TRIANGLE[i][path[i]]) for i in range(len(TRIANGLE)))
    c.text(108.5, 196, terms + " = " + str(total), font("bold", 12), fill=RED)
    c.text(108.5, 209, "най-голямата сума по път", font("sans", 9.5), fill=GREY)
    return save_gif(c, "Grafika_G_2.gif")


# ---------------------------------------------------------------------------
# Г3: таблици за истинност на &&, || и !
# ---------------------------------------------------------------------------
def truth_table(c, x0, title, headers, rows, col_w):
    y_title, y_head, row_h, head_h = 38, 48, 23, 24
    width = col_w * len(headers)
    c.text(x0 + width / 2, y_title, title, font("bold", 12), fill=NAVY)
    c.rect(x0, y_head, x0 + width, y_head + head_h, fill=LIGHT_BLUE, outline=None)
    for k, head in enumerate(headers):
        mono = font("monobold", 12) if k == len(headers) - 1 else font("mono", 12)
        c.text(x0 + col_w * (k + 0.5), y_head + head_h / 2, head, mono)
    for n, row in enumerate(rows):
        y = y_head + head_h + n * row_h
        if n % 2:
            c.rect(x0, y, x0 + width, y + row_h, fill=(247, 247, 250), outline=None)
        for k, value in enumerate(row):
            last = k == len(row) - 1
            colour = (GREEN if value else RED) if last else BLACK
            c.text(x0 + col_w * (k + 0.5), y + row_h / 2, str(value),
                   font("bold" if last else "sans", 12), fill=colour)
    bottom = y_head + head_h + len(rows) * row_h
    c.rect(x0, y_head, x0 + width, bottom, outline=NAVY, width=1.3)
    c.line([(x0, y_head + head_h), (x0 + width, y_head + head_h)], fill=NAVY, width=1.3)
    for k in range(1, len(headers)):
        x = x0 + col_w * k
        c.line([(x, y_head), (x, bottom)], fill=NAVY, width=2 if k == len(headers) - 1 else 1)


def draw_logic():
    c = Canvas(607, 175, WHITE)
    c.text(303.5, 14, "Логически операции", font("bold", 15), fill=NAVY)
    pairs = [(0, 0), (0, 1), (1, 0), (1, 1)]
    col = 62
    gap = (607 - col * 8) / 4
    x_and = gap
    x_or = x_and + 3 * col + gap
    x_not = x_or + 3 * col + gap
    truth_table(c, x_and, "И  ( && )", ["a", "b", "a && b"],
                [(a, b, int(a and b)) for a, b in pairs], col)
    truth_table(c, x_or, "ИЛИ  ( || )", ["a", "b", "a || b"],
                [(a, b, int(a or b)) for a, b in pairs], col)
    truth_table(c, x_not, "НЕ  ( ! )", ["a", "!a"], [(0, 1), (1, 0)], col)
    c.text(x_not + col, 133, "0 – лъжа", font("sans", 11), fill=RED)
    c.text(x_not + col, 150, "1 – истина", font("sans", 11), fill=GREEN)
    return save_jpeg(c, "Grafika_G_3.jpg")


# ---------------------------------------------------------------------------
# Г5: Блез Паскал - рисуван портрет
# ---------------------------------------------------------------------------
def draw_pascal():
    c = Canvas(129, 153, PAPER)
    frame_col = (150, 110, 50)
    c.rect(2, 2, 127, 151, outline=frame_col, width=2)
    # овален медальон
    c.ellipse(14, 6, 115, 108, fill=(222, 212, 188), outline=frame_col, width=1.6)
    skin, skin_dark = (243, 208, 176), (205, 160, 125)
    hair, hair_dark = (92, 62, 38), (60, 40, 25)
    coat = (38, 38, 48)

    # дълги къдрави коси зад лицето
    c.ellipse(38, 20, 92, 72, fill=hair, outline=None)
    for k in range(5):
        y = 44 + k * 10
        c.ellipse(33, y, 49, y + 14, fill=hair, outline=hair_dark, width=0.8)
        c.ellipse(81, y, 97, y + 14, fill=hair, outline=hair_dark, width=0.8)
    # тяло и връхна дреха
    c.chord(26, 82, 104, 140, 180, 360, fill=coat, outline=None)
    c.rect(26, 110, 104, 108, fill=coat, outline=None)
    # шия
    c.rect(58, 66, 72, 84, fill=skin_dark, outline=None)
    # бяла яка
    c.polygon([(48, 82), (65, 80), (82, 82), (86, 96), (65, 92), (44, 96)],
              fill=WHITE, outline=(170, 170, 170), width=0.8)
    # лице
    c.ellipse(49, 34, 81, 74, fill=skin, outline=skin_dark, width=1)
    # коса над челото
    c.chord(46, 24, 84, 56, 180, 360, fill=hair, outline=None)
    c.ellipse(47, 34, 55, 52, fill=hair, outline=None)
    c.ellipse(75, 34, 83, 52, fill=hair, outline=None)
    # очи, вежди, нос, уста, мустачки
    for ex in (59, 71):
        c.ellipse(ex - 2.4, 52, ex + 2.4, 55.5, fill=WHITE, outline=None)
        c.ellipse(ex - 1.3, 52.5, ex + 1.3, 55.3, fill=(60, 45, 30), outline=None)
        c.line([(ex - 3.5, 49.5), (ex + 3, 49)], fill=hair_dark, width=1.1)
    c.line([(65, 55), (63.5, 62), (66, 62.5)], fill=skin_dark, width=1)
    c.line([(61, 66), (65, 65), (69, 66)], fill=hair_dark, width=1)
    c.line([(61.5, 69), (65, 70), (68.5, 69)], fill=(170, 90, 80), width=1.1)

    c.text(64.5, 122, "Блез Паскал", font("serifbold", 14), fill=BLACK)
    c.text(64.5, 139, "1623 – 1662", font("serif", 12.5), fill=(90, 70, 40))
    return save_jpeg(c, "Grafika_G_5.jpg")


# ---------------------------------------------------------------------------
# Г6: типове на променливите в C
# ---------------------------------------------------------------------------
def draw_types():
    c = Canvas(529, 383, WHITE)
    c.text(264.5, 18, "Типове на променливите в C", font("bold", 17), fill=NAVY)

    x = [14, 104, 200, 515]          # граници на колоните
    y_head, head_h = 38, 34
    int_h, real_h = 32, 40           # височина на ред с цели и с реални числа
    c.rect(x[0], y_head, x[-1], y_head + head_h, fill=NAVY, outline=None)
    head_font = font("bold", 13)
    c.text((x[0] + x[1]) / 2, y_head + head_h / 2, "тип", head_font, fill=WHITE)
    c.lines((x[1] + x[2]) / 2, y_head + head_h / 2, ["размер", "(байтове)"], font("bold", 11.5),
            fill=WHITE, spacing=1.15)
    c.text((x[2] + x[3]) / 2, y_head + head_h / 2, "обхват на стойностите", head_font, fill=WHITE)

    big = font("sans", 13.5)
    small = font("sans", 9.5)
    note = font("sans", 10.5)
    integer = [
        ("char", "1", "–128 … 127 или 0 … 255", None),
        ("short", "2", "–32 768 … 32 767", None),
        ("int", "4", "–2 147 483 648 … 2 147 483 647", None),
        ("long", "4 *", "–2 147 483 648 … 2 147 483 647", None),
        ("long long", "8", "powers of two", "около 19 цифри"),
    ]
    real = [
        ("float", "4", (("1.2", "–38"), ("3.4", "38")), "около 7 значещи цифри"),
        ("double", "8", (("2.2", "–308"), ("1.8", "308")), "около 15 значещи цифри"),
    ]
    rows = [(r, LIGHT_BLUE) for r in integer] + [(r, LIGHT_GREEN) for r in real]
    y0 = y_head + head_h
    for n, ((name, size, rng, extra), colour) in enumerate(rows):
        row_h = int_h if colour == LIGHT_BLUE else real_h
        ym = y0 + row_h / 2
        c.rect(x[0], y0, x[-1], y0 + row_h, fill=colour if n % 2 == 0 else tuple(
            min(255, v + 12) for v in colour), outline=None)
        c.text((x[0] + x[1]) / 2, ym, name, font("monobold", 15 if len(name) < 8 else 13), fill=NAVY)
        c.text((x[1] + x[2]) / 2, ym, size, font("bold", 15))
        if rng == "powers of two":
            # –2 на степен 63 … 2 на степен 63 – 1
            left = x[2] + 14
            for part, exponent in (("–2", "63"), (" … 2", "63"), (" – 1", None)):
                w, _ = c.text_size(part, big)
                c.text(left, ym, part, big, anchor="lm")
                left += w + 0.5
                if exponent:
                    c.text(left, ym - big.size / SCALE * 0.32, exponent, small, anchor="lm")
                    left += c.text_size(exponent, small)[0] + 1
            c.text(left + 10, ym, "(" + extra + ")", note, fill=GREY, anchor="lm")
        elif isinstance(rng, str):
            c.text((x[2] + x[3]) / 2, ym, rng, big)
        else:
            (m1, e1), (m2, e2) = rng
            left = x[2] + 14
            yl = ym - 7
            p = c.power(left, yl, "±" + m1, e1, big, small)
            c.text(p + 4, yl, "…", big, anchor="lm")
            w, _ = c.text_size("…", big)
            c.power(p + 8 + w, yl, "±" + m2, e2, big, small)
            c.text(left, ym + 10, extra, note, fill=GREY, anchor="lm")
        y0 += row_h
    bottom = y0
    c.rect(x[0], y_head, x[-1], bottom, outline=NAVY, width=1.5)
    for xi in x[1:-1]:
        c.line([(xi, y_head), (xi, bottom)], fill=NAVY, width=1)
    split = y_head + head_h + len(integer) * int_h
    c.line([(x[0], split), (x[-1], split)], fill=NAVY, width=2)

    # легенда и бележка
    ly = bottom + 16
    c.rect(x[0], ly - 6, x[0] + 12, ly + 6, fill=LIGHT_BLUE, outline=NAVY, width=1)
    c.text(x[0] + 18, ly, "цели числа", note, anchor="lm")
    c.rect(x[0] + 110, ly - 6, x[0] + 122, ly + 6, fill=LIGHT_GREEN, outline=NAVY, width=1)
    c.text(x[0] + 128, ly, "реални числа (с плаваща запетая)", note, anchor="lm")
    c.text(x[0], ly + 20, "* В 64-битов Linux типът long заема 8 байта. Размерите, обхватите и това дали",
           note, fill=GREY, anchor="lm")
    c.text(x[0], ly + 35, "   char е със знак, зависят от компилатора; проверяват се със sizeof и limits.h.",
           note, fill=GREY, anchor="lm")
    return save_jpeg(c, "Grafika_G_6.jpg")


# ---------------------------------------------------------------------------
# Г7: блок-схема на цикъл - четене на файл до края му
# ---------------------------------------------------------------------------
def draw_loop():
    c = Canvas(413, 217, WHITE)
    c.text(322, 18, "Циклични процеси", font("bold", 15), fill=NAVY)
    txt = font("sans", 11)
    bold = font("bold", 11)
    code = font("mono", 11)
    question = font("bold", 12)
    c.lines(330, 46, ["Първо се чете,", "после се проверява"], font("sans", 11), fill=GREY)

    def diamond(cx, cy, hw, hh, rows):
        """Условие: ромб с въпрос и с израза на C под него; и двата реда се побират в ромба."""
        c.polygon([(cx - hw, cy), (cx, cy - hh), (cx + hw, cy), (cx, cy + hh)],
                  fill=(255, 242, 200), outline=ORANGE, width=1.6)
        for (text, fnt, fill), dy in zip(rows, (-7, 7)):
            w, h = c.text_size(text, fnt)
            edge = abs(dy) + h / 2 + 1
            if w + 4 > 2 * hw * (1 - edge / hh):
                sys.exit("Текстът „" + text + "“ не се побира в ромба")
            c.text(cx, cy + dy, text, fnt, fill=fill)

    # Начало
    lx = 68
    c.ellipse(lx - 45, 4, lx + 45, 26, fill=LIGHT_GREEN, outline=GREEN, width=1.5)
    c.text(lx, 15, "Начало", bold)
    c.arrow([(lx, 26), (lx, 38)])
    # Отвори файла
    c.rect(lx - 54, 38, lx + 54, 66, fill=PALE_BLUE, outline=BLUE, width=1.5)
    c.lines(lx, 52, ["Отвори файла", "vhod.txt"], txt)
    # условие: отвори ли се файлът
    ocx, ocy, ohw, ohh = lx, 104, 62, 28
    c.arrow([(lx, 66), (lx, ocy - ohh)])
    diamond(ocx, ocy, ohw, ohh, [("Успя ли?", question, BLACK), ("f != NULL", code, NAVY)])
    # „не“ - съобщение за грешка и край
    c.arrow([(ocx, ocy + ohh), (ocx, 142)], fill=RED)
    c.text(ocx + 13, ocy + ohh + 5, "не", bold, fill=RED)
    c.rect(lx - 54, 142, lx + 54, 170, fill=LIGHT_RED, outline=RED, width=1.5)
    c.lines(lx, 156, ["Съобщи", "за грешката"], txt)
    c.arrow([(lx, 170), (lx, 192)])
    c.ellipse(lx - 45, 192, lx + 45, 214, fill=LIGHT_RED, outline=RED, width=1.5)
    c.text(lx, 203, "Край", bold)
    # „да“ - опитът за четене е преди проверката
    c.arrow([(ocx + ohw, ocy), (150, ocy)], fill=GREEN)
    c.text(ocx + ohw + 12, ocy - 9, "да", bold, fill=GREEN)
    c.rect(150, 86, 270, 116, fill=PALE_BLUE, outline=BLUE, width=1.5)
    c.text(210, 94.5, "Прочети знак", txt)
    c.text(210, 107.5, "c = fgetc(f)", code, fill=NAVY)
    # условие: успя ли четенето
    dcx, dcy, dhw, dhh = 210, 156, 62, 28
    c.arrow([(dcx, 116), (dcx, dcy - dhh)])
    diamond(dcx, dcy, dhw, dhh, [("Успя ли?", question, BLACK), ("c != EOF", code, NAVY)])
    # „не“ - затваряне на файла и край
    c.arrow([(dcx, dcy + dhh), (dcx, 192)], fill=RED)
    c.text(dcx + 13, dcy + dhh + 4, "не", bold, fill=RED)
    c.rect(160, 192, 260, 214, fill=PALE_BLUE, outline=BLUE, width=1.5)
    c.text(210, 203, "Затвори файла", txt)
    c.arrow([(160, 203), (lx + 45, 203)])
    # „да“ - тяло на цикъла
    c.arrow([(dcx + dhw, dcy), (300, dcy)], fill=GREEN)
    c.text(dcx + dhw + 12, dcy - 9, "да", bold, fill=GREEN)
    c.rect(300, 142, 406, 170, fill=PALE_BLUE, outline=BLUE, width=1.5)
    c.text(353, 156, "Обработи знака", txt)
    # обратна стрелка: след обработката се чете отново
    c.line([(353, 142), (353, 101), (300, 101)], fill=NAVY, width=1.5)
    c.arrow([(300, 101), (270, 101)], fill=NAVY, width=1.5)
    c.text(358, 122, "отново", font("sans", 11), fill=NAVY, anchor="lm")
    return save_jpeg(c, "Grafika_G_7.jpg")


# ---------------------------------------------------------------------------
# W2: място за емблемата на спонсора
# ---------------------------------------------------------------------------
def draw_sponsor():
    c = Canvas(185, 198, (246, 248, 252))
    c.rect(3, 3, 182, 195, outline=NAVY, width=2.5)
    c.rect(9, 9, 176, 189, outline=BLUE, width=1)
    x0, y0, x1, y1 = 20, 22, 165, 176
    for a, b in ((x0, x1), ):
        c.dashed(a, y0, b, y0, fill=GREY, width=1.2)
        c.dashed(a, y1, b, y1, fill=GREY, width=1.2)
    c.dashed(x0, y0, x0, y1, fill=GREY, width=1.2)
    c.dashed(x1, y0, x1, y1, fill=GREY, width=1.2)
    c.lines(92.5, 99, ["Място за", "емблемата", "на спонсора"], font("bold", 17), fill=NAVY, spacing=1.35)
    return save_jpeg(c, "Grafika_W_2.jpg")


def main():
    made = [draw_file(), draw_triangle(), draw_logic(), draw_pascal(),
            draw_types(), draw_loop(), draw_sponsor()]
    for path in made:
        with Image.open(path) as im:
            print("%-16s %s %dx%d" % (os.path.basename(path), im.format, im.width, im.height))


if __name__ == "__main__":
    main()
