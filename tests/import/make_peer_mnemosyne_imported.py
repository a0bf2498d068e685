#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes samples/peer-mnemosyne-imported.cards and .txt with Mnemosyne's own
library (Debian package mnemosyne; run with the system python): an Anki deck of
our words is brought in by Mnemosyne's Anki importer, which gives its facts a
card type of their own (fields named in fact_keys_and_names, keys "0", "1", ...,
written ___0, ___1 in XML), then exported as a card set and as text. The words
start with HTML, as fields edited in Anki do.

Usage: HOME=$(mktemp -d) /usr/bin/python3 make_peer_mnemosyne_imported.py OUT_FOLDER DATA_FOLDER
"""
import json
import os
import sqlite3
import sys
import tempfile
import zipfile

from mnemosyne.script import Mnemosyne, ScriptMainWidget

out = os.path.abspath(sys.argv[1])
data = os.path.abspath(sys.argv[2])

SPAN = '<span style="color: rgb(0, 0, 0);">%s</span>'
NOTES = [[SPAN % "apple", "яблоко", ""], [SPAN % "pear", "груша", "a fruit"],
         [SPAN % "plum", "слива", ""], [SPAN % "cherry", "вишня", ""],
         [SPAN % "grape", "виноград", "<i>berries</i>"], [SPAN % "lemon", "лимон", ""],
         [SPAN % "peach", "персик", ""], [SPAN % "melon", "дыня", ""],
         [SPAN % "orange", "апельсин", ""]]


def anki_deck(path):
    model = {"id": 1342697561419, "name": "Fruit words", "type": 0, "css": "", "sortf": 0,
             "did": 1, "mod": 0, "usn": 0, "vers": [], "tags": [], "latexPre": "",
             "latexPost": "", "req": [[0, "all", [0]]],
             "flds": [{"name": n, "ord": i, "font": "Arial", "size": 20, "media": [],
                       "sticky": False, "rtl": False} for i, n in
                      enumerate(["Word", "Translation", "Comment"])],
             "tmpls": [{"name": "Card 1", "ord": 0, "qfmt": "{{Word}}",
                        "afmt": "{{FrontSide}}<hr id=answer>{{Translation}}", "bqfmt": "",
                        "bafmt": "", "did": None}]}
    decks = {"1": {"name": "Default", "id": 1}, "5": {"name": "Fruit", "id": 5}}
    with tempfile.TemporaryDirectory() as tmp:
        db_path = os.path.join(tmp, "collection.anki2")
        db = sqlite3.connect(db_path)
        db.executescript("""
CREATE TABLE col (id integer primary key, crt integer, mod integer, scm integer,
  ver integer, dty integer, usn integer, ls integer, conf text, models text,
  decks text, dconf text, tags text);
CREATE TABLE notes (id integer primary key, guid text, mid integer, mod integer,
  usn integer, tags text, flds text, sfld integer, csum integer, flags integer, data text);
CREATE TABLE cards (id integer primary key, nid integer, did integer, ord integer,
  mod integer, usn integer, type integer, queue integer, due integer, ivl integer,
  factor integer, reps integer, lapses integer, left integer, odue integer,
  odid integer, flags integer, data text);
CREATE TABLE revlog (id integer primary key, cid integer, usn integer, ease integer,
  ivl integer, lastIvl integer, factor integer, time integer, type integer);
""")
        db.execute("INSERT INTO col VALUES (1, 1700000000, 0, 0, 11, 0, 0, 0, '{}', ?, ?, '{}',"
                   " '{}')", (json.dumps({str(model["id"]): model}), json.dumps(decks)))
        for n, fields in enumerate(NOTES, 1):
            db.execute("INSERT INTO notes VALUES (?, ?, ?, 0, 0, '', ?, ?, 0, 0, '')",
                       (n, f"fruit{n}", model["id"], "\x1f".join(fields), fields[0]))
            db.execute("INSERT INTO cards VALUES (?, ?, 5, 0, 0, 0, 0, 0, ?, 0, 0, 0, 0, 0, 0,"
                       " 0, 0, '')", (n, n, n))
        db.commit()
        db.close()
        with zipfile.ZipFile(path, "w") as z:
            z.write(db_path, "collection.anki2")
            z.writestr("media", "{}")


def metadata(self, metadata=None, read_only=False):
    return {"card_set_name": "Fruit", "author_name": "wordstrip", "author_email": "",
            "tags": "", "notes": "", "date": "", "revision": "1"}


ScriptMainWidget.show_export_metadata_dialog = metadata
m = Mnemosyne(data)
with tempfile.TemporaryDirectory() as tmp:
    apkg = os.path.join(tmp, "fruit.apkg")
    anki_deck(apkg)
    for f in m.component_manager.all("file_format"):
        if type(f).__name__ == "Anki2":
            f.do_import(apkg)
m.database().save()
for name, kind in (("peer-mnemosyne-imported.cards", "Mnemosyne2Cards"),
                   ("peer-mnemosyne-imported.txt", "Tsv")):
    for f in m.component_manager.all("file_format"):
        if type(f).__name__ == kind:
            f.do_export(os.path.join(out, name))
m.finalise()
