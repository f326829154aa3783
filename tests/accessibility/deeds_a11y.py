#!/usr/bin/python3
"""Works the deeds archive through the accessibility bus only, as a user of a
screen reader would: opens it from the launcher, is told which mandatory field
is missing, calls up the stored deed, duplicates it into a new card, types the
new deed's data, ticks "Da registrare" and saves; then corrects the old deed
in place. Finally reads "Atti.pro" with a reader of its own and compares it
field by field with what was typed.

The archive starts with one deed written here, so that its date of signing,
a calendar field that no key can fill, reaches the new card by duplication.

Usage: deeds_a11y.py <program>   (needs DISPLAY and a session bus)
"""
import os
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from launcher_a11y import find, find_app, log_in_and_open, press, showing, stop, wait_for  # noqa: E402

RECORD = 3777
# Every field of a deeds record, in order: control, offset. A field's width
# is the distance to the next one less its length byte.
OFFSETS = [
    ("txtAtto", 0), ("txtTipologia", 121), ("txtLuogo", 172), ("txtDataSti", 223), ("txtUfficio", 234),
    ("txtDataReg", 285), ("txtCodice", 296), ("txtDurata", 347), ("txtDataSca", 398), ("txtOggetto", 409),
    ("txtPrimo", 660), ("txtDataNasc01", 711), ("txtLuogoNasc01", 722), ("txtCodFisc01", 773),
    ("txtSecondo", 790), ("txtDataNasc02", 841), ("txtLuogoNasc02", 852), ("txtCodFisc02", 903),
    ("txtSoggetti", 920), ("txtImporto", 1171), ("txtCauzione", 1202), ("txtModalita", 1233),
    ("txtPagine", 1484), ("txtAllegati", 1515), ("txtNote", 1766), ("txtCopia", 2017),
    ("chkDaRegistrare", 2268), ("lblFile01", 2271), ("lblFile02", 2522), ("lblFile03", 2773),
    ("lblDesc01", 3024), ("lblDesc02", 3275), ("lblDesc03", 3526),
]
FIELDS = {name: (offset, (OFFSETS[i + 1][1] if i + 1 < len(OFFSETS) else RECORD) - offset - 1)
          for i, (name, offset) in enumerate(OFFSETS)}


def read_field(record, name):
    offset, width = FIELDS[name]
    length = record[offset]
    if length > width:
        raise SystemExit("%s: length byte %d is larger than the field" % (name, length))
    return record[offset + 1:offset + 1 + length].decode("cp1252")


def make_record(values):
    record = bytearray(RECORD)
    for name, text in values.items():
        offset, width = FIELDS[name]
        data = text.encode("cp1252")[:width]
        record[offset] = len(data)
        record[offset + 1:offset + 1 + len(data)] = data
    return bytes(record)


STORED = {"txtAtto": "Locazione uso abitativo", "txtTipologia": "Contratto", "txtLuogo": "Modena",
          "txtDataSti": "15/03/2024", "txtOggetto": "Appartamento in via Emilia", "txtPrimo": "Bianchi Luca",
          "txtCodFisc01": "BNCLCU70A01F257X", "txtCopia": "locazione.pdf", "chkDaRegistrare": "No",
          "lblFile01": "planimetria.pdf", "lblDesc01": "Planimetria"}


def by_name(root, name, role, description=None):
    return wait_for(root, lambda n: n.name == name and n.getRole() == role and showing(n) and
                    (description is None or n.description == description), name)


def type_into(root, caption, text, description=None):
    edit = by_name(root, caption, pyatspi.ROLE_TEXT, description)
    edit.queryEditableText().setTextContents(text)


def text_of(root, caption):
    return by_name(root, caption, pyatspi.ROLE_TEXT).queryText().getText(0, -1)


def answer_notice(app, expected):
    """Reads the notice that an action shows and closes it with OK."""
    dialog = wait_for(app, lambda n: n.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG) and showing(n) and
                      find(n, lambda m: m.getRole() == pyatspi.ROLE_PUSH_BUTTON and m.name == "OK") is not None,
                      "notice")
    said = find(dialog, lambda n: n.getRole() == pyatspi.ROLE_LABEL and expected in n.name)
    if said is None:
        raise SystemExit("the notice does not say %r" % expected)
    press(find(dialog, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "OK"))
    time.sleep(0.5)


def answer_question(app, expected, button):
    """Reads the question with Sì, No and Annulla that an action asks and answers it."""
    dialog = wait_for(app, lambda n: n.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG) and showing(n) and
                      find(n, lambda m: m.getRole() == pyatspi.ROLE_PUSH_BUTTON and m.name == "S\u00EC") is not None,
                      "question")
    said = find(dialog, lambda n: n.getRole() == pyatspi.ROLE_LABEL and expected in n.name)
    if said is None:
        raise SystemExit("the question does not say %r" % expected)
    for name in ("S\u00EC", "No", "Annulla"):
        if find(dialog, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == name) is None:
            raise SystemExit("the question has no button %r" % name)
    press(find(dialog, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == button))
    time.sleep(0.5)


def settle(check, what, timeout=10):
    """Waits until the screen shows what an action should have led to."""
    deadline = time.time() + timeout
    while not check():
        if time.time() > deadline:
            raise SystemExit(what)
        time.sleep(0.2)


def position(screen):
    label = wait_for(screen, lambda n: n.getRole() == pyatspi.ROLE_LABEL and
                     n.description == "Posizione della scheda in archivio", "position label")
    return label.name


def main():
    program = sys.argv[1]
    folder = os.path.dirname(os.path.abspath(program))
    archive = os.path.join(folder, "Atti.pro")
    first = make_record(STORED)
    with open(archive, "wb") as f:
        f.write(first)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    proc = subprocess.Popen([program], env=env)
    try:
        app = find_app()
        screen = log_in_and_open(app, "Atti e Scritture", "Fascivo - Atti e Scritture")
        save = by_name(screen, "Salva: salva la scheda in archivio", pyatspi.ROLE_PUSH_BUTTON)

        # A new card with its name only: the date of signing is asked for.
        type_into(screen, "Atto o scrittura:", "Compravendita")
        press(save)
        answer_notice(app, "la data di stipula")

        # The name typed is a change: Last asks first, and No lets it go.
        press(by_name(screen, "Ultima scheda", pyatspi.ROLE_PUSH_BUTTON))
        answer_question(app, "Salvare le modifiche apportate alla scheda corrente?", "No")
        settle(lambda: text_of(screen, "Atto o scrittura:") == STORED["txtAtto"] and position(screen) == "1",
               "Last did not show the stored deed")
        press(by_name(screen, "Duplica: nuova scheda con i dati di quella corrente", pyatspi.ROLE_PUSH_BUTTON))
        answer_notice(app, "Al termine premere Salva")
        settle(lambda: position(screen) == "" and text_of(screen, "Copia digitale atto o scrittura:") == "",
               "the duplicate kept the position or the digital copy")

        typed = {"txtAtto": "Compravendita box auto, città", "txtTipologia": "Rogito notarile",
                 "txtOggetto": "Box auto al piano interrato", "txtPrimo": "Rossi Anna",
                 "txtCodFisc01": "RSSNNA80A41F257K", "txtSecondo": "Verdi Paolo",
                 "txtCodFisc02": "01234567890", "txtModalita": "Bonifico entro trenta giorni",
                 "txtImporto": "18.000,00 €"}
        type_into(screen, "Atto o scrittura:", typed["txtAtto"])
        type_into(screen, "Tipologia:", typed["txtTipologia"])
        type_into(screen, "Oggetto:", typed["txtOggetto"])
        type_into(screen, "Primo firmatario:", typed["txtPrimo"])
        type_into(screen, "Codice fiscale:", typed["txtCodFisc01"], "Codice fiscale del primo firmatario")
        type_into(screen, "Secondo firmatario:", typed["txtSecondo"])
        type_into(screen, "Codice fiscale:", typed["txtCodFisc02"], "Codice fiscale del secondo firmatario")
        type_into(screen, "Modalità di pagamento:", typed["txtModalita"])
        type_into(screen, "Importo concordato:", typed["txtImporto"])
        flag = by_name(screen, "Da registrare", pyatspi.ROLE_CHECK_BOX)
        press(flag)
        settle(lambda: flag.getState().contains(pyatspi.STATE_CHECKED), "Da registrare is not ticked")
        press(save)
        answer_notice(app, "inserita in archivio")
        settle(lambda: position(screen) == "2", "the new deed is not at position 2")

        # Back to the stored deed, corrected in place.
        press(by_name(screen, "Scheda precedente", pyatspi.ROLE_PUSH_BUTTON))
        settle(lambda: position(screen) == "1", "Previous did not show deed 1")
        type_into(screen, "Note:", "  Registrato a Modena  ")
        press(save)
        answer_notice(app, "sono state salvate")
    finally:
        stop(proc)

    with open(archive, "rb") as f:
        data = f.read()
    if len(data) != 2 * RECORD:
        raise SystemExit("the archive holds %d bytes, not two deeds" % len(data))
    expected = [dict((name, "") for name in FIELDS), dict((name, "") for name in FIELDS)]
    expected[0].update(STORED)
    expected[0]["txtNote"] = "Registrato a Modena"
    # The duplicate: the stored deed's data, the typed fields, no attachments, ticked.
    expected[1].update(STORED)
    expected[1].update(typed)
    expected[1].update({"txtCopia": "", "lblFile01": "", "lblDesc01": "", "chkDaRegistrare": "Sì"})
    failures = []
    for i in range(2):
        record = data[i * RECORD:(i + 1) * RECORD]
        for name in FIELDS:
            if read_field(record, name) != expected[i][name]:
                failures.append("deed %d, %s: %r in the file, %r expected" %
                                (i + 1, name, read_field(record, name), expected[i][name]))
    if data[RECORD + FIELDS["chkDaRegistrare"][0]:][:3] != b"\x02S\xec":
        failures.append("the flag of deed 2 is not stored as 02 53 EC")
    if failures:
        print("\n".join(failures))
        return 1
    print("accessibility: a deed duplicated, typed, flagged and saved through the bus, the old one corrected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
