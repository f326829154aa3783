#!/usr/bin/python3
"""Works the documents archive through the accessibility bus only, as a user
of a screen reader would: opens it from the launcher, is told that the date
of production is missing, takes that date from the calendar with a key press
in the field, types the other fields, ticks "Da completare" and saves; then
corrects the card in place. Finally reads "Altri_Documenti.pro" with a reader
of its own and compares it field by field with what was typed.

Usage: documents_a11y.py <program>   (needs DISPLAY and a session bus)
"""
import datetime
import os
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from deeds_a11y import answer_notice, by_name, position, settle, text_of, type_into  # noqa: E402
from launcher_a11y import find_app, log_in_and_open, press, stop, wait_for  # noqa: E402

RECORD = 3991
# Every field of a documents record, in order: control, offset, caption on
# screen (None for the flag and the hidden labels). A field's width is the
# distance to the next one less its length byte.
LAYOUT = [
    ("txtDocumento", 0, "Documento:"), ("txtProtocollo", 121, "Protocollo n."),
    ("txtProduttore", 152, "Produttore:"), ("txtIndirizzoPro", 203, "Indirizzo produttore:"),
    ("txtDataPro", 324, "Data produzione:"), ("txtDestinatario", 335, "Destinatario:"),
    ("txtIndirizzoDes", 386, "Indirizzo destinatario:"), ("txtDataDes", 507, "Data ricezione:"),
    ("txtOggetto", 518, "Oggetto:"), ("txtTipo", 769, "Tipo documento:"),
    ("txtClassificazione", 820, "Classificazione:"),
    ("txtFascicolo", 871, "Fascicolo contenitore del documento:"), ("txtFormato", 992, "Formato:"),
    ("txtPagine", 1043, "N. pagine:"), ("txtAllegati", 1074, "Allegati:"),
    ("txtRiferimenti", 1325, "Riferimenti:"), ("txtLivello", 1576, "Livello di riservatezza:"),
    ("txtSoftware", 1627, "Software di produzione del documento:"),
    ("txtLuogo", 1678, "Luogo conservazione originale cartaceo:"),
    ("txtSoggetti", 1729, "Soggetti citati nel documento:"), ("txtNote", 1980, "Note:"),
    ("txtCopia", 2231, "Copia digitale documento:"), ("chkDaCompletare", 2482, None),
    ("lblFile01", 2485, None), ("lblFile02", 2736, None), ("lblFile03", 2987, None),
    ("lblDesc01", 3238, None), ("lblDesc02", 3489, None), ("lblDesc03", 3740, None),
]
FIELDS = {name: (offset, (LAYOUT[i + 1][1] if i + 1 < len(LAYOUT) else RECORD) - offset - 1)
          for i, (name, offset, _) in enumerate(LAYOUT)}
CAPTION = {name: caption for name, _, caption in LAYOUT if caption}


def read_field(record, name):
    offset, width = FIELDS[name]
    length = record[offset]
    if length > width:
        raise SystemExit("%s: length byte %d is larger than the field" % (name, length))
    return record[offset + 1:offset + 1 + length].decode("cp1252")


def calendar_date(app, screen, caption):
    """Clicks a calendar date field, presses a letter there and imports the
    day the calendar proposes."""
    field = by_name(screen, caption, pyatspi.ROLE_TEXT)
    # A click in the field, as a user would give it the focus; the pointer
    # then rests over the window, which takes the keys.
    box = field.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2, "b1c")
    settle(lambda: field.getState().contains(pyatspi.STATE_FOCUSED), caption + " did not take the focus")
    pyatspi.Registry.generateKeyboardEvent(ord("x"), None, pyatspi.KEY_SYM)
    calendar = wait_for(app, lambda n: n.getRole() == pyatspi.ROLE_DIALOG and n.name.strip() == "Importazione data",
                        "the calendar")
    press(by_name(calendar, "Importa la data scelta", pyatspi.ROLE_PUSH_BUTTON))


def main():
    program = sys.argv[1]
    folder = os.path.dirname(os.path.abspath(program))
    archive = os.path.join(folder, "Altri_Documenti.pro")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    proc = subprocess.Popen([program], env=env)
    try:
        app = find_app()
        screen = log_in_and_open(app, "Altri Documenti", "Fascivo - Altri Documenti")
        save = by_name(screen, "Salva: salva la scheda in archivio", pyatspi.ROLE_PUSH_BUTTON)

        # Name and producer only: the date of production is asked for.
        type_into(screen, CAPTION["txtDocumento"], "Verbale")
        type_into(screen, CAPTION["txtProduttore"], "Studio Neri")
        press(save)
        answer_notice(app, "la data di produzione")

        calendar_date(app, screen, CAPTION["txtDataPro"])
        today = datetime.date.today().strftime("%d/%m/%Y")
        settle(lambda: text_of(screen, CAPTION["txtDataPro"]) == today, "the calendar did not write today")

        # Every edit that can be typed into, blanks around some of them; the
        # widest fields filled to their width.
        typed = {"txtDocumento": "  Verbale di assemblea condominiale  ", "txtProtocollo": "2024/117",
                 "txtProduttore": "Studio Neri & C.", "txtIndirizzoPro": "Via Giardini 12, Modena",
                 "txtDestinatario": "Condominio Le Querce", "txtIndirizzoDes": "Via Vignolese 5, Modena",
                 "txtOggetto": "O" * 250, "txtTipo": "Verbale", "txtClassificazione": "Titolo IV.2",
                 "txtFascicolo": "Assemblee 2024", "txtFormato": "A4", "txtPagine": "12",
                 "txtAllegati": "Foglio presenze", "txtRiferimenti": "Convocazione del 2 maggio",
                 "txtLivello": "Riservato", "txtSoftware": "Videoscrittura", "txtLuogo": "Armadio B, ripiano 3",
                 "txtSoggetti": "Amministratore, condòmini, revisore", "txtNote": "Da firmare"}
        for name, text in typed.items():
            type_into(screen, CAPTION[name], text)
        flag = by_name(screen, "Da completare", pyatspi.ROLE_CHECK_BOX)
        press(flag)
        settle(lambda: flag.getState().contains(pyatspi.STATE_CHECKED), "Da completare is not ticked")
        press(save)
        answer_notice(app, "inserita in archivio")
        settle(lambda: position(screen) == "1", "the new document is not at position 1")

        # The same card corrected in place: one card in the file, not two.
        typed["txtNote"] = "\tFirmato il 3 giugno "
        type_into(screen, CAPTION["txtNote"], typed["txtNote"])
        press(save)
        answer_notice(app, "sono state salvate")
        settle(lambda: position(screen) == "1", "the corrected document left position 1")
    finally:
        stop(proc)

    with open(archive, "rb") as f:
        data = f.read()
    if len(data) != RECORD:
        raise SystemExit("the archive holds %d bytes, not one document" % len(data))
    expected = dict((name, "") for name in FIELDS)
    expected.update({name: text.strip(" \t") for name, text in typed.items()})
    expected.update({"txtDataPro": today, "chkDaCompletare": "Sì"})
    failures = ["%s: %r in the file, %r expected" % (name, read_field(data, name), expected[name])
                for name in FIELDS if read_field(data, name) != expected[name]]
    if data[FIELDS["chkDaCompletare"][0]:][:3] != b"\x02S\xec":
        failures.append("the flag is not stored as 02 53 EC")
    if failures:
        print("\n".join(failures))
        return 1
    print("accessibility: a document dated from the calendar, typed, flagged, saved and corrected through the bus")
    return 0


if __name__ == "__main__":
    sys.exit(main())
