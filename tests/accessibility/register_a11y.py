#!/usr/bin/python3
"""Works the mail register through the accessibility bus only, as a user of
a screen reader would: opens a year, numbers and saves three cards, browses
back, updates a card in place, then reads the year's file with a reader of
its own and compares it field by field with what was typed.

Usage: register_a11y.py <program>   (needs DISPLAY and a session bus)
"""
import os
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from launcher_a11y import find_app, press, showing, stop, wait_for  # noqa: E402

RECORD = 3403
# Offsets and widths of the fields this check types into or reads.
FIELDS = {"number": (0, 16), "type": (17, 20), "date": (38, 10), "category": (151, 50),
          "subject": (323, 250), "sender": (1162, 120)}


def field(record, name):
    offset, width = FIELDS[name]
    length = min(record[offset], width)
    return record[offset + 1:offset + 1 + length].decode("cp1252")


def by_name(root, name, role):
    return wait_for(root, lambda n: n.name == name and n.getRole() == role and showing(n), name)


def type_into(root, caption, text):
    edit = by_name(root, caption, pyatspi.ROLE_TEXT)
    edit.queryEditableText().setTextContents(text)


def answer_notice(app):
    """Closes the notice that a save shows, with its OK button."""
    button = wait_for(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "OK" and showing(n),
                      "OK of the notice")
    press(button)
    time.sleep(0.5)


def text_of(root, caption):
    edit = by_name(root, caption, pyatspi.ROLE_TEXT)
    return edit.queryText().getText(0, -1)


def main():
    program = sys.argv[1]
    folder = os.path.dirname(os.path.abspath(program))
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    proc = subprocess.Popen([program], env=env)
    typed = []
    try:
        app = find_app()
        edit = wait_for(app, lambda n: n.getRole() == pyatspi.ROLE_PASSWORD_TEXT, "password edit")
        edit.queryEditableText().setTextContents("portonedientra")
        press(wait_for(app, lambda n: n.name == "OK: accedi al programma" and
                       n.getState().contains(pyatspi.STATE_ENABLED), "OK"))
        press(by_name(app, "Protocollo Posta", pyatspi.ROLE_PUSH_BUTTON))
        year = by_name(app, "Anno:", pyatspi.ROLE_TEXT)
        year.queryEditableText().setTextContents("2031")
        press(by_name(app, "Apri il registro dell'anno", pyatspi.ROLE_PUSH_BUTTON))
        screen = wait_for(app, lambda n: n.getRole() == pyatspi.ROLE_FRAME and
                          n.name.strip() == "Fascivo - Protocollo Posta anno 2031" and showing(n), "register screen")

        for i, kind in enumerate(["In entrata", "In uscita", "Interna"], start=1):
            press(by_name(screen, "Nuovo: prepara una nuova scheda", pyatspi.ROLE_PUSH_BUTTON))
            time.sleep(0.3)
            number = text_of(screen, "N. protocollo:")
            if number != str(i):
                raise SystemExit("card %d was numbered %r" % (i, number))
            card = {"number": number, "type": kind, "date": text_of(screen, "Data registrazione:"),
                    "category": "Categoria %d" % i, "subject": "Oggetto della lettera n. %d, città" % i,
                    "sender": "Mittente %d" % i}
            type_into(screen, "Categoria:", card["category"])
            type_into(screen, "Oggetto:", card["subject"])
            type_into(screen, "Mittente:", card["sender"])
            press(by_name(screen, kind, pyatspi.ROLE_RADIO_BUTTON))
            press(by_name(screen, "Salva: salva la scheda in archivio", pyatspi.ROLE_PUSH_BUTTON))
            answer_notice(app)
            typed.append(card)

        # Back to the second card, change it, save it in place.
        press(by_name(screen, "Scheda precedente", pyatspi.ROLE_PUSH_BUTTON))
        time.sleep(0.3)
        if text_of(screen, "N. protocollo:") != "2":
            raise SystemExit("Previous did not show card 2")
        typed[1]["subject"] = "Oggetto corretto"
        type_into(screen, "Oggetto:", "  Oggetto corretto  ")
        press(by_name(screen, "Salva: salva la scheda in archivio", pyatspi.ROLE_PUSH_BUTTON))
        answer_notice(app)
    finally:
        stop(proc)

    with open(os.path.join(folder, "2031.prt"), "rb") as f:
        data = f.read()
    if len(data) != 3 * RECORD:
        raise SystemExit("the register holds %d bytes, not three cards" % len(data))
    failures = []
    for i, card in enumerate(typed):
        record = data[i * RECORD:(i + 1) * RECORD]
        for name, value in card.items():
            if field(record, name) != value:
                failures.append("card %d, %s: %r in the file, %r typed" % (i + 1, name, field(record, name), value))
    if failures:
        print("\n".join(failures))
        return 1
    print("accessibility: three register cards typed, saved, browsed and updated through the bus")
    return 0


if __name__ == "__main__":
    sys.exit(main())
