#!/usr/bin/env python3
"""Writes TOLMIC's character-set tables (lnlcset_rows.cpp) and the languages' names
(lnlname_rows.cpp).

Run once when a table changes: python3 tolmic/tools/lnlgen.py. The code pages come from
Python's codecs and, for the DEC multinational set and the 7-bit national variants that
Python lacks, from the system's iconv (glibc); the DEC national replacement sets that
neither has are written out below. Names are the languages' ordinary day and month names.
"""

import os
import subprocess
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
TOLMIC = os.path.dirname(HERE)

MARK = 0x80  # in the common set: a character the source set cannot give

# Codes 0x81 to 0x9F of the common set: characters that the ISO 8859 parts lack. A hub whose
# own part holds one of them leaves its code unused.
EXTENSION = {
    0x81: "\u2018", 0x82: "\u2019", 0x83: "\u201c", 0x84: "\u201d", 0x85: "\u2026",
    0x86: "\u2020", 0x87: "\u2021", 0x88: "\u2022", 0x89: "\u2030", 0x8A: "\u2013",
    0x8B: "\u2014", 0x8C: "\u0192", 0x8D: "\u2039", 0x8E: "\u203a", 0x8F: "\u2122",
    0x90: "\u201a", 0x91: "\u201e", 0x92: "\u0152", 0x93: "\u02c6", 0x94: "\u0178",
    0x95: "\u02dc", 0x96: "\u0131", 0x97: "\u2264", 0x98: "\u2265", 0x99: "\u0153",
    0x9A: "\u0160", 0x9B: "\u0161", 0x9C: "\u00ab", 0x9D: "\u00bb", 0x9E: "\u0133",
    0x9F: "\u25a0",
}

# The DEC national replacement sets that no codec here knows: ASCII with these positions.
NRCS = {
    "dutch": {0x23: "£", 0x40: "¾", 0x5B: "\u0133", 0x5C: "½", 0x5D: "|", 0x7B: "¨",
              0x7C: "\u0192", 0x7D: "¼", 0x7E: "´"},
    "swiss": {0x23: "ù", 0x40: "à", 0x5B: "é", 0x5C: "ç", 0x5D: "ê", 0x5E: "î", 0x5F: "è",
              0x60: "ô", 0x7B: "ä", 0x7C: "ö", 0x7D: "ü", 0x7E: "û"},
    "finnish": {0x5B: "Ä", 0x5C: "Ö", 0x5D: "Å", 0x5E: "Ü", 0x60: "é", 0x7B: "ä",
                0x7C: "ö", 0x7D: "å", 0x7E: "ü"},
    "turkish": {0x21: "ı", 0x26: "ğ", 0x40: "İ", 0x5B: "Ş", 0x5C: "Ö", 0x5D: "Ç", 0x5E: "Ü",
                0x60: "Ğ", 0x7B: "ş", 0x7C: "ö", 0x7D: "ç", 0x7E: "ü"},
}

# The 8-bit DEC Turkish set: the DEC multinational set with Latin-5's six Turkish letters.
DEC_TURKISH = {0xD0: "Ğ", 0xDD: "İ", 0xDE: "Ş", 0xF0: "ğ", 0xFD: "ı", 0xFE: "ş"}

# Character sets in list order: name, code page, hub (the ISO 8859 part of the common set),
# replacement byte, linguistic order. Code pages: "py:<codec>", "iconv:<name>",
# "nrcs:<variant>", "ascii", "decturkish".
CSETS = [
    ("US7ASCII", "ascii", 1, 0x3F, None),
    ("WE8DEC", "iconv:DEC-MCS", 1, 0xBF, "generic"),
    ("WE8HP", "py:hp_roman8", 1, 0xFC, "generic"),
    ("US8PC437", "py:cp437", 1, 0xFE, "generic"),
    ("WE8EBCDIC37", "py:cp037", 1, 0xAB, "generic"),
    ("WE8EBCDIC500", "py:cp500", 1, 0xAB, "generic"),
    ("WE8PC850", "py:cp850", 1, 0xFE, "generic"),
    ("D7DEC", "iconv:ISO646-DE", 1, 0x3F, "generic"),
    ("F7DEC", "iconv:ISO646-FR", 1, 0x3F, "generic"),
    ("S7DEC", "iconv:ISO646-SE2", 1, 0x3F, "swedish"),
    ("E7DEC", "iconv:ISO646-ES", 1, 0x3F, "spanish"),
    ("SF7ASCII", "iconv:ISO646-FI", 1, 0x3F, "swedish"),
    ("NDK7DEC", "iconv:ISO646-NO", 1, 0x3F, "danish"),
    ("I7DEC", "iconv:ISO646-IT", 1, 0x3F, "generic"),
    ("NL7DEC", "nrcs:dutch", 1, 0x3F, "generic"),
    ("CH7DEC", "nrcs:swiss", 1, 0x3F, "generic"),
    ("DKN7DEC", "iconv:ISO646-DK", 1, 0x3F, "danish"),
    ("SF7DEC", "nrcs:finnish", 1, 0x3F, "swedish"),
    ("TR7DEC", "nrcs:turkish", 9, 0x3F, "turkish"),
    ("WE8ISO8859P1", "py:iso8859_1", 1, 0xBF, "generic"),
    ("EE8ISO8859P2", "py:iso8859_2", 2, 0x3F, "generic"),
    ("SE8ISO8859P3", "py:iso8859_3", 3, 0x3F, "generic"),
    ("NEE8ISO8859P4", "py:iso8859_4", 4, 0x3F, "generic"),
    ("CL8ISO8859P5", "py:iso8859_5", 5, 0x3F, "generic"),
    ("EL8ISO8859P7", "py:iso8859_7", 7, 0x3F, "generic"),
    ("WE8ISO8859P9", "py:iso8859_9", 9, 0x3F, "generic"),
    # Laid out as ISO 8859-1, with the replacement byte of its own.
    ("EEC8EUROPA3", "py:iso8859_1", 1, 0x3F, "generic"),
    ("N8DEC", "iconv:DEC-MCS", 1, 0xBF, "danish"),
    ("DK8DEC", "iconv:DEC-MCS", 1, 0xBF, "danish"),
    ("S8DEC", "iconv:DEC-MCS", 1, 0xBF, "swedish"),
    ("SF8DEC", "iconv:DEC-MCS", 1, 0xBF, "swedish"),
    # The DEC Greek set, laid out as ISO 8859-7 in its upper half.
    ("EL8DEC", "py:iso8859_7", 7, 0xBF, "generic"),
    ("TR8DEC", "decturkish", 9, 0xBF, "turkish"),
    ("HU8ISO8859P2", "py:iso8859_2", 2, 0x3F, "hungarian"),
    ("RU8PC855", "py:cp855", 5, 0x3F, "generic"),
    ("N8ISO8859P1", "py:iso8859_1", 1, 0xBF, "danish"),
    ("DK8ISO8859P1", "py:iso8859_1", 1, 0xBF, "danish"),
    ("S8ISO8859P1", "py:iso8859_1", 1, 0xBF, "swedish"),
    ("SF8ISO8859P1", "py:iso8859_1", 1, 0xBF, "swedish"),
    ("IS8ISO8859P1", "py:iso8859_1", 1, 0xBF, "icelandic"),
    ("WE8MACROMAN8", "py:mac_roman", 1, 0xC0, "generic"),
    ("SK8ISO8859P2", "py:iso8859_2", 2, 0x3F, "slovak"),
    ("CS8ISO8859P2", "py:iso8859_2", 2, 0x3F, "czech"),
    ("PL8ISO8859P2", "py:iso8859_2", 2, 0x3F, "polish"),
    ("TR8ISO8859P9", "py:iso8859_9", 9, 0x3F, "turkish"),
]


def iconv_byte(name, b):
    run = subprocess.run(["iconv", "-f", name, "-t", "UTF-8"], input=bytes([b]),
                         capture_output=True, check=False)
    text = run.stdout.decode("utf-8") if run.returncode == 0 else ""
    return text if len(text) == 1 else None


def python_byte(codec, b):
    try:
        text = bytes([b]).decode(codec)
    except UnicodeDecodeError:
        return None
    return text if len(text) == 1 else None


def code_page(source):
    """The character of each byte (None where the page has none); 7-bit pages give 128."""
    if source == "ascii":
        return [chr(b) for b in range(128)]
    if source.startswith("nrcs:"):
        page = [chr(b) for b in range(128)]
        for b, ch in NRCS[source[5:]].items():
            page[b] = ch
        return page
    if source == "decturkish":
        page = code_page("iconv:DEC-MCS")
        for b, ch in DEC_TURKISH.items():
            page[b] = ch
        return page
    kind, name = source.split(":", 1)
    size = 128 if name.startswith("ISO646") else 256
    read = iconv_byte if kind == "iconv" else python_byte
    page = [read(name, b) for b in range(size)]
    for b, ch in enumerate(page):
        if ch is not None and unicodedata.category(ch) == "Cc" and 0x80 <= ord(ch) < 0xA0:
            page[b] = None  # a C1 control code has no place in the common set
    return page


def hub_chars(part):
    """The character at each code of the common set whose upper half is ISO 8859-<part>."""
    iso = [python_byte("iso8859_%d" % part, b) for b in range(256)]
    hub = [chr(b) for b in range(128)] + [None] * 128
    native = set(ch for ch in iso[0xA0:] if ch is not None)
    for c in range(0x81, 0xA0):
        if EXTENSION[c] not in native:
            hub[c] = EXTENSION[c]
    for c in range(0xA0, 0x100):
        hub[c] = iso[c]
    return hub


# ---- Linguistic orders ----

GREEK = "αβγδεζηθικλμνξοπρστυφχψω"
CYRILLIC = [chr(c) for c in range(0x430, 0x450)] + [chr(c) for c in range(0x450, 0x460)]
LATIN = list("aæbcdðefghiĳjklmnŋoœpqrstuvwxyzþ")
# Letters without a decomposition that sort with a base letter.
SAME_AS = {"ø": "o", "ß": "s", "đ": "d", "ħ": "h", "ł": "l", "ı": "i", "ĸ": "k", "ŧ": "t",
           "ƒ": "f", "ς": "σ", "ё": "е", "ѐ": "е", "ѝ": "и"}


def insert_after(order, after, letters):
    order = [x for x in order if x not in letters]
    at = order.index(after) + 1
    return order[:at] + list(letters) + order[at:]


def linguistic_order(kind):
    """The letter slots in order and the letters that share another letter's slot."""
    order, same = list(LATIN), dict(SAME_AS)
    if kind == "swedish":
        order = insert_after(order, "z", "åäö")
        same.update({"æ": "ä", "ø": "ö"})
    elif kind == "danish":
        order = insert_after(order, "z", "æøå")
        same.update({"ä": "æ", "ö": "ø"})
        del same["ø"]
    elif kind == "spanish":
        order = insert_after(order, "n", "ñ")
    elif kind == "icelandic":
        for after, letter in (("a", "á"), ("e", "é"), ("i", "í"), ("o", "ó"), ("u", "ú"),
                              ("y", "ý")):
            order = insert_after(order, after, letter)
        order = insert_after(order, "z", "þæö")
    elif kind == "turkish":
        for after, letter in (("c", "ç"), ("g", "ğ"), ("h", "ı"), ("o", "ö"), ("s", "ş"),
                              ("u", "ü")):
            order = insert_after(order, after, letter)
        del same["ı"]
    elif kind == "polish":
        for after, letters in (("a", "ą"), ("c", "ć"), ("e", "ę"), ("l", "ł"), ("n", "ń"),
                               ("o", "ó"), ("s", "ś"), ("z", "źż")):
            order = insert_after(order, after, letters)
        del same["ł"]
    elif kind == "czech":
        for after, letter in (("c", "č"), ("r", "ř"), ("s", "š"), ("z", "ž")):
            order = insert_after(order, after, letter)
    elif kind == "slovak":
        for after, letter in (("a", "ä"), ("c", "č"), ("o", "ô"), ("s", "š"), ("z", "ž")):
            order = insert_after(order, after, letter)
    elif kind == "hungarian":
        order = insert_after(order, "o", "ö")
        order = insert_after(order, "u", "ü")
        same.update({"ő": "ö", "ű": "ü"})
    return order + list(GREEK) + CYRILLIC, same


def lower_of(ch, turkish):
    if turkish and ch == "I":
        return "ı"
    if ch == "İ":
        return "i"
    low = ch.lower()
    return low if len(low) == 1 else ch


def upper_of(ch, turkish):
    if turkish and ch == "i":
        return "İ"
    up = ch.upper()
    return up if len(up) == 1 else ch


def primary_key(ch, order, same, turkish):
    """None for a character that comparison skips, else a sortable key."""
    if ch is None or ch == "\u00ad" or unicodedata.category(ch) in ("Cc", "Cf", "Cn"):
        return None
    if "0" <= ch <= "9":
        return (2, ord(ch))
    if not unicodedata.category(ch).startswith("L"):
        return (1, ord(ch))
    low = lower_of(ch, turkish)
    low = same.get(low, low)
    if low not in order:
        decomposed = unicodedata.normalize("NFKD", low)
        low = same.get(decomposed[0].lower(), decomposed[0].lower())
    if low in order:
        return (3, order.index(low))
    return (4, ord(low))


def secondary_key(ch, order):
    if ch == "ς":
        ch = "σ"  # the final form is the same letter
    marks = tuple(ord(m) for m in unicodedata.normalize("NFD", ch)[1:])
    if not marks and not ch.isascii() and ch.lower() not in order:
        marks = (0x110000,)  # a letter of its own that shares a slot: after the accented ones
    return (marks, ch != ch.lower(), ord(ch))


def weights(page, kind):
    """Primary and secondary weight tables of a page (by byte of the page)."""
    order, same = linguistic_order(kind)
    turkish = kind == "turkish"
    keys = [primary_key(ch, order, same, turkish) for ch in page]
    ranks = {k: i + 1 for i, k in enumerate(sorted(set(k for k in keys if k is not None)))}
    if len(ranks) > 255:
        sys.exit("too many primary weights in a set")
    primary = [0 if k is None else ranks[k] for k in keys]
    secondary = [0] * len(page)
    for k in ranks:
        members = [b for b in range(len(page)) if keys[b] == k]
        ranked = sorted(set(secondary_key(page[b], order) for b in members))
        for b in members:
            secondary[b] = ranked.index(secondary_key(page[b], order)) + 1
    return primary, secondary


def classes_of(ch):
    if ch is None:
        return 0
    cat = unicodedata.category(ch)
    if "0" <= ch <= "9":
        return 0x04 | 0x40
    if cat == "Lu":
        return 0x01 | 0x40
    if cat == "Ll":
        return 0x02 | 0x40
    if cat.startswith("L"):
        return 0x40
    if ch in " \t":
        return 0x08 | 0x80
    if ch in "\n\v\f\r":
        return 0x08
    if cat == "Zs":
        return 0x08 | 0x80
    if cat.startswith("C"):
        return 0
    return 0x10


# ---- The tables of one set ----

def ascii_from_common():
    table = [b if b < 0x80 else 0x3F for b in range(256)]
    folds = {"A": "ÀÁÂ", "C": "Ç", "E": "ÈÉÊ", "I": "ÌÍÎ", "O": "ÒÓÔ", "U": "ÙÚÛ", "Y": "Ý¥",
             "a": "àáâ", "c": "ç", "e": "èéê", "i": "ìíî", "o": "òóô", "u": "ùúû", "y": "ý",
             " ": "\u00a0", "!": "¡", "|": "¦", "<": "«", ">": "»", "-": "\u00ad", "'": "´"}
    for to, chars in folds.items():
        for ch in chars:
            table[ch.encode("latin-1")[0]] = ord(to)
    # Look-alikes among the further codes of the common set.
    for code, to in ((0x81, "'"), (0x82, "'"), (0x83, '"'), (0x84, '"'), (0x8A, "-"),
                     (0x8B, "-"), (0x8C, "f"), (0x8D, "<"), (0x8E, ">"), (0x90, ","),
                     (0x91, '"'), (0x93, "^"), (0x95, "~"), (0x96, "i"), (0x9A, "S"),
                     (0x9B, "s")):
        table[code] = ord(to)
    table[MARK] = 0x3F
    return table


def set_tables(name, source, part, replacement, kind):
    page = code_page(source)
    seven_bit = len(page) == 128
    hub = hub_chars(part)
    turkish = part == 9  # the sets of the Turkish script case i and ı the Turkish way
    code_of = {}
    for c, ch in enumerate(hub):
        if ch is not None and c != MARK:
            code_of.setdefault(ch, c)
    byte_of = {}
    for b, ch in enumerate(page):
        if ch is not None:
            byte_of.setdefault(ch, b)

    iso_is_hub = source == "py:iso8859_%d" % part
    to_common = []
    for b in range(256):
        if iso_is_hub:
            to_common.append(MARK if 0x80 <= b < 0xA0 else b)
            continue
        ch = page[b & 0x7F] if seven_bit else page[b]
        to_common.append(code_of.get(ch, MARK) if ch is not None else MARK)

    if name == "US7ASCII":
        from_common = ascii_from_common()
    else:
        from_common = []
        for c in range(256):
            ch = hub[c] if c != MARK else None
            if iso_is_hub and c >= 0xA0:
                from_common.append(c)
            else:
                from_common.append(byte_of.get(ch, replacement) if ch is not None
                                   else replacement)

    classes = [classes_of(ch) for ch in page]
    upper, lower = [], []
    for b, ch in enumerate(page):
        up = byte_of.get(upper_of(ch, turkish), b) if ch is not None else b
        low = byte_of.get(lower_of(ch, turkish), b) if ch is not None else b
        upper.append(up)
        lower.append(low)
    if kind is None:
        primary = secondary = None
    else:
        primary, secondary = weights(page, kind)
        if seven_bit:
            secondary = None  # the 7-bit sets sort by primary weights alone
    if seven_bit:
        # Text reads a byte above 0x7F as that byte without its high bit; the case maps and
        # classes leave such a byte alone.
        high = list(range(0x80, 0x100))
        classes = classes + [0] * 128
        upper = upper + high
        lower = lower + high
        primary = None if primary is None else primary + primary

    for b in range(256):  # the round trip through the common set
        if to_common[b] != MARK and from_common[to_common[b]] != (b & 0x7F if seven_bit else b):
            sys.exit("%s: byte 0x%02X does not come back" % (name, b))
    return {"to": to_common, "from": from_common, "classes": classes, "upper": upper,
            "lower": lower, "primary": primary, "secondary": secondary, "page": page}


# ---- Languages' names (lower case, in the set of their texts) ----

LANGUAGES = [
    ("AMERICAN", "US7ASCII",
     "sunday monday tuesday wednesday thursday friday saturday",
     "sun mon tue wed thu fri sat",
     "january february march april may june july august september october november december",
     "jan feb mar apr may jun jul aug sep oct nov dec", "yes", "no"),
    ("GERMAN", "WE8DEC",
     "sonntag montag dienstag mittwoch donnerstag freitag samstag",
     "so mo di mi do fr sa",
     "januar februar märz april mai juni juli august september oktober november dezember",
     "jan feb mär apr mai jun jul aug sep okt nov dez", "ja", "nein"),
    ("FRENCH", "WE8DEC",
     "dimanche lundi mardi mercredi jeudi vendredi samedi",
     "dim lun mar mer jeu ven sam",
     "janvier février mars avril mai juin juillet août septembre octobre novembre décembre",
     "janv févr mars avr mai juin juil août sept oct nov déc", "oui", "non"),
    ("CANADIAN FRENCH", "WE8DEC",
     "dimanche lundi mardi mercredi jeudi vendredi samedi",
     "dim lun mar mer jeu ven sam",
     "janvier février mars avril mai juin juillet août septembre octobre novembre décembre",
     "janv févr mars avr mai juin juil août sept oct nov déc", "oui", "non"),
    ("SPANISH", "WE8DEC",
     "domingo lunes martes miércoles jueves viernes sábado",
     "dom lun mar mié jue vie sáb",
     "enero febrero marzo abril mayo junio julio agosto septiembre octubre noviembre "
     "diciembre",
     "ene feb mar abr may jun jul ago sep oct nov dic", "sí", "no"),
    ("ITALIAN", "WE8DEC",
     "domenica lunedì martedì mercoledì giovedì venerdì sabato",
     "dom lun mar mer gio ven sab",
     "gennaio febbraio marzo aprile maggio giugno luglio agosto settembre ottobre novembre "
     "dicembre",
     "gen feb mar apr mag giu lug ago set ott nov dic", "sì", "no"),
    ("DUTCH", "WE8DEC",
     "zondag maandag dinsdag woensdag donderdag vrijdag zaterdag",
     "zo ma di wo do vr za",
     "januari februari maart april mei juni juli augustus september oktober november "
     "december",
     "jan feb mrt apr mei jun jul aug sep okt nov dec", "ja", "nee"),
    ("SWEDISH", "WE8DEC",
     "söndag måndag tisdag onsdag torsdag fredag lördag",
     "sön mån tis ons tor fre lör",
     "januari februari mars april maj juni juli augusti september oktober november december",
     "jan feb mar apr maj jun jul aug sep okt nov dec", "ja", "nej"),
    ("NORWEGIAN", "WE8DEC",
     "søndag mandag tirsdag onsdag torsdag fredag lørdag",
     "søn man tir ons tor fre lør",
     "januar februar mars april mai juni juli august september oktober november desember",
     "jan feb mar apr mai jun jul aug sep okt nov des", "ja", "nei"),
    ("DANISH", "WE8DEC",
     "søndag mandag tirsdag onsdag torsdag fredag lørdag",
     "søn man tir ons tor fre lør",
     "januar februar marts april maj juni juli august september oktober november december",
     "jan feb mar apr maj jun jul aug sep okt nov dec", "ja", "nej"),
    ("FINNISH", "WE8DEC",
     "sunnuntai maanantai tiistai keskiviikko torstai perjantai lauantai",
     "su ma ti ke to pe la",
     "tammikuu helmikuu maaliskuu huhtikuu toukokuu kesäkuu heinäkuu elokuu syyskuu lokakuu "
     "marraskuu joulukuu",
     "tammi helmi maalis huhti touko kesä heinä elo syys loka marras joulu", "kyllä", "ei"),
    ("ICELANDIC", "WE8ISO8859P1",
     "sunnudagur mánudagur þriðjudagur miðvikudagur fimmtudagur föstudagur laugardagur",
     "sun mán þri mið fim fös lau",
     "janúar febrúar mars apríl maí júní júlí ágúst september október nóvember desember",
     "jan feb mar apr maí jún júl ágú sep okt nóv des", "já", "nei"),
    ("GREEK", "EL8DEC",
     "κυριακή δευτέρα τρίτη τετάρτη πέμπτη παρασκευή σάββατο",
     "κυρ δευ τρι τετ πεμ παρ σαβ",
     "ιανουάριος φεβρουάριος μάρτιος απρίλιος μάιος ιούνιος ιούλιος αύγουστος σεπτέμβριος "
     "οκτώβριος νοέμβριος δεκέμβριος",
     "ιαν φεβ μαρ απρ μαϊ ιουν ιουλ αυγ σεπ οκτ νοε δεκ", "ναι", "όχι"),
    ("PORTUGUESE", "WE8DEC",
     "domingo segunda-feira terça-feira quarta-feira quinta-feira sexta-feira sábado",
     "dom seg ter qua qui sex sáb",
     "janeiro fevereiro março abril maio junho julho agosto setembro outubro novembro "
     "dezembro",
     "jan fev mar abr mai jun jul ago set out nov dez", "sim", "não"),
    ("TURKISH", "WE8ISO8859P9",
     "pazar pazartesi salı çarşamba perşembe cuma cumartesi",
     "paz pzt sal çar per cum cmt",
     "ocak şubat mart nisan mayıs haziran temmuz ağustos eylül ekim kasım aralık",
     "oca şub mar nis may haz tem ağu eyl eki kas ara", "evet", "hayır"),
    ("BRAZILIAN PORTUGUESE", "WE8DEC",
     "domingo segunda-feira terça-feira quarta-feira quinta-feira sexta-feira sábado",
     "dom seg ter qua qui sex sáb",
     "janeiro fevereiro março abril maio junho julho agosto setembro outubro novembro "
     "dezembro",
     "jan fev mar abr mai jun jul ago set out nov dez", "sim", "não"),
    ("MEXICAN SPANISH", "WE8DEC",
     "domingo lunes martes miércoles jueves viernes sábado",
     "dom lun mar mié jue vie sáb",
     "enero febrero marzo abril mayo junio julio agosto septiembre octubre noviembre "
     "diciembre",
     "ene feb mar abr may jun jul ago sep oct nov dic", "sí", "no"),
    ("RUSSIAN", "RU8PC855",
     "воскресенье понедельник вторник среда четверг пятница суббота",
     "вск пнд втр срд чтв птн сбт",
     "январь февраль март апрель май июнь июль август сентябрь октябрь ноябрь декабрь",
     "янв фев мар апр май июн июл авг сен окт ноя дек", "да", "нет"),
    ("POLISH", "EE8ISO8859P2",
     "niedziela poniedziałek wtorek środa czwartek piątek sobota",
     "nie pon wto śro czw pią sob",
     "styczeń luty marzec kwiecień maj czerwiec lipiec sierpień wrzesień październik "
     "listopad grudzień",
     "sty lut mar kwi maj cze lip sie wrz paź lis gru", "tak", "nie"),
    ("HUNGARIAN", "EE8ISO8859P2",
     "vasárnap hétfő kedd szerda csütörtök péntek szombat",
     "vas hét ked sze csü pén szo",
     "január február március április május június július augusztus szeptember október "
     "november december",
     "jan feb már ápr máj jún júl aug szep okt nov dec", "igen", "nem"),
    ("CZECH", "EE8ISO8859P2",
     "neděle pondělí úterý středa čtvrtek pátek sobota",
     "ne po út st čt pá so",
     "leden únor březen duben květen červen červenec srpen září říjen listopad prosinec",
     "led úno bře dub kvě čvn čvc srp zář říj lis pro", "ano", "ne"),
    ("LITHUANIAN", "NEE8ISO8859P4",
     "sekmadienis pirmadienis antradienis trečiadienis ketvirtadienis penktadienis "
     "šeštadienis",
     "sk pr an tr kt pn št",
     "sausis vasaris kovas balandis gegužė birželis liepa rugpjūtis rugsėjis spalis "
     "lapkritis gruodis",
     "sau vas kov bal geg bir lie rgp rgs spa lap grd", "taip", "ne"),
    ("SLOVAK", "EE8ISO8859P2",
     "nedeľa pondelok utorok streda štvrtok piatok sobota",
     "ne po ut st št pi so",
     "január február marec apríl máj jún júl august september október november december",
     "jan feb mar apr máj jún júl aug sep okt nov dec", "áno", "nie"),
]


def c_bytes(data):
    out = []
    for i, b in enumerate(data):
        if 0x20 <= b < 0x7F and b not in (0x22, 0x5C, 0x3F):
            piece = chr(b)
            if out and out[-1].startswith("\\x") and chr(b) in "0123456789abcdefABCDEF":
                piece = '" "' + piece  # a hex escape would swallow the digit
            out.append(piece)
        else:
            out.append("\\x%02x" % b)
    return '"' + "".join(out) + '"'


def table_source(name, data):
    lines = ["constexpr unsigned char %s[256] = {" % name]
    for row in range(0, 256, 16):
        lines.append("    " + ", ".join("0x%02x" % b for b in data[row:row + 16]) + ",")
    lines.append("};")
    return "\n".join(lines)


HEADER = ("// Generated by tools/lnlgen.py from the code pages of Python's codecs and the "
          "system's iconv\n// (glibc); do not edit: change the generator and run it again.\n")


def write_csets(tables):
    unique, names = {}, []
    parts = []
    for name, t in tables:
        row = []
        for field in ("to", "from", "classes", "upper", "lower", "primary", "secondary"):
            data = t[field]
            if data is None:
                row.append("nullptr")
                continue
            key = tuple(data)
            if key not in unique:
                unique[key] = "kTable%d" % len(unique)
                parts.append(table_source(unique[key], data))
            row.append(unique[key])
        names.append((name, row))
    text = [HEADER, '#include "lnltab.h"\n', "namespace tolmic_lnl {\n", "namespace {\n"]
    text.append("\n\n".join(parts))
    text.append("\n\n}  // namespace\n")
    text.append("const CsetTables kCsetTables[kCsetCount] = {")
    for name, row in names:
        text.append("    {%s},  // %s" % (", ".join(row), name))
    text.append("};\n\n}  // namespace tolmic_lnl")
    with open(os.path.join(TOLMIC, "lnlcset_rows.cpp"), "w", encoding="utf-8") as f:
        f.write("\n".join(text) + "\n")


def write_names(tables):
    by_name = dict(tables)
    text = [HEADER, '#include "lnltab.h"\n', "namespace tolmic_lnl {\n",
            "const LangNames kLangNames[kLangCount] = {"]
    for lang, cset, days, sdays, months, smonths, yes, no in LANGUAGES:
        byte_of = {}
        for b, ch in enumerate(by_name[cset]["page"]):
            if ch is not None:
                byte_of.setdefault(ch, b)
        words = days.split() + sdays.split() + months.split() + smonths.split() + [yes, no]
        if len(words) != 40:
            sys.exit("%s: %d names" % (lang, len(words)))
        text.append("    {{  // %s, in %s" % (lang, cset))
        for group in (days, sdays, months, smonths, yes + " " + no):
            try:
                encoded = [bytes(byte_of[ch] for ch in word) for word in group.split()]
            except KeyError:
                sys.exit("%s: %s is not all in %s" % (lang, group, cset))
            if not group.isascii():
                text.append("        // " + group)
            line = "       "
            for piece in (c_bytes(e) + "," for e in encoded):
                if len(line) + 1 + len(piece) > 100:
                    text.append(line)
                    line = "       "
                line += " " + piece
            text.append(line)
        text.append("    }},")
    text.append("};\n\n}  // namespace tolmic_lnl")
    with open(os.path.join(TOLMIC, "lnlname_rows.cpp"), "w", encoding="utf-8") as f:
        f.write("\n".join(text) + "\n")


def main():
    tables = [(c[0], set_tables(*c)) for c in CSETS]
    write_csets(tables)
    write_names(tables)


if __name__ == "__main__":
    main()
