#!/usr/bin/python3
"""Drives Fascivo through the accessibility bus only, as a screen reader
user would: finds the password edit by its caption, types the password,
presses OK, then finds every tile of the launcher by its name and checks that
it offers a press action.

Usage: launcher_a11y.py <program>   (needs DISPLAY and a session bus)
"""
import os
import subprocess
import sys
import time

import pyatspi

APP_NAME = "Fascivo"
TILES = [
    "Apri il Protocollo Posta", "Protocollo Posta",
    "Apri l'archivio Atti e Scritture", "Atti e Scritture",
    "Apri l'archivio Altri Documenti", "Altri Documenti",
    "Informazioni su Fascivo", "Guida: uno sguardo a Fascivo",
    "Informazioni sull'autore di Fascivo", "Visita il sito www.fascivo.it",
    "Esci dal programma",
    "Copia di sicurezza", "Ripristina da una copia di sicurezza", "Verifica archivi",
]


def find_app(timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == APP_NAME:
                return app
        time.sleep(0.5)
    raise SystemExit("the program did not appear on the accessibility bus")


def find(node, predicate, depth=0):
    if node is None or depth > 40:
        return None
    try:
        if predicate(node):
            return node
        for i in range(node.childCount):
            found = find(node.getChildAtIndex(i), predicate, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def wait_for(app, predicate, what, timeout=20):
    deadline = time.time() + timeout
    while time.time() < deadline:
        node = find(app, predicate)
        if node is not None:
            return node
        time.sleep(0.3)
    raise SystemExit("not found: " + what)


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("press", "click", "Press"):
            action.doAction(i)
            return
    action.doAction(0)


def stop(proc):
    proc.terminate()
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()


def log_in_and_open(app, tile, caption):
    """Logs in with the first password and opens an archive's screen from the
    launcher; returns that screen."""
    edit = wait_for(app, lambda n: n.getRole() == pyatspi.ROLE_PASSWORD_TEXT, "password edit")
    edit.queryEditableText().setTextContents("portonedientra")
    press(wait_for(app, lambda n: n.name == "OK: accedi al programma" and
                   n.getState().contains(pyatspi.STATE_ENABLED), "OK"))
    press(wait_for(app, lambda n: n.name == tile and n.getRole() == pyatspi.ROLE_PUSH_BUTTON and showing(n), tile))
    return wait_for(app, lambda n: n.getRole() == pyatspi.ROLE_FRAME and n.name.strip() == caption and showing(n),
                    caption)


def main():
    program = sys.argv[1]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    proc = subprocess.Popen([program], env=env)
    failures = []
    try:
        app = find_app()
        window = wait_for(app, lambda n: n.getRole() == pyatspi.ROLE_FRAME and
                          n.name.strip() == "Fascivo - Autenticazione" and showing(n), "login window")
        # At start the login window is the only one on view.
        frames = [app.getChildAtIndex(i) for i in range(app.childCount)]
        on_view = [f.name.strip() for f in frames if f is not None and showing(f)]
        if on_view != ["Fascivo - Autenticazione"]:
            failures.append("windows on view at start: %r" % on_view)
        edit = wait_for(window, lambda n: n.getRole() in (pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_TEXT) and
                        n.name == "Immetti la password e premi OK.", "password edit named by its caption")
        edit.queryEditableText().setTextContents("PortoneDiEntra")
        ok = wait_for(window, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and
                      n.name == "OK: accedi al programma" and
                      n.getState().contains(pyatspi.STATE_ENABLED), "enabled OK button")
        press(ok)
        launcher = wait_for(app, lambda n: n.getRole() == pyatspi.ROLE_FRAME and n.name.strip() == "Fascivo"
                            and showing(n), "launcher window")
        for name in TILES:
            tile = find(launcher, lambda n, name=name: n.name == name and n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
            if tile is None:
                failures.append("tile not reachable: " + name)
                continue
            if tile.queryAction().nActions < 1:
                failures.append("tile cannot be pressed: " + name)
        # Pressing a tile through the bus opens its screen.
        press(find(launcher, lambda n: n.name == "Atti e Scritture" and n.getRole() == pyatspi.ROLE_PUSH_BUTTON))
        wait_for(app, lambda n: n.getRole() == pyatspi.ROLE_FRAME and
                 n.name.strip() == "Fascivo - Atti e Scritture" and showing(n), "deeds screen")
    finally:
        stop(proc)
    if failures:
        print("\n".join(failures))
        return 1
    print("accessibility: login and %d launcher controls reached" % len(TILES))
    return 0


if __name__ == "__main__":
    sys.exit(main())
