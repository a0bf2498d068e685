#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the archive samples: Anki decks (.apkg, old and newest form) and a
Mnemosyne card set (.cards), with Python's own zipfile and sqlite3 and the zstd
tool. The same words always make the same bytes, but for the random salts of
the open collection's log (travel.anki2-wal).

Usage: make_samples.py FOLDER
"""
import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import zipfile

STAMP = (2026, 12, 16, 12, 0, 0)


def write_zip(path, members):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in members:
            info = zipfile.ZipInfo(name, STAMP)
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)


def database_bytes(build):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "collection")
        db = sqlite3.connect(path)
        build(db)
        db.commit()
        db.close()
        with open(path, "rb") as f:
            return f.read()


NOTES_AND_CARDS = """
CREATE TABLE notes (id integer primary key, guid text, mid integer, mod integer,
  usn integer, tags text, flds text, sfld integer, csum integer, flags integer, data text);
CREATE TABLE cards (id integer primary key, nid integer, did integer, ord integer,
  mod integer, usn integer, type integer, queue integer, due integer, ivl integer,
  factor integer, reps integer, lapses integer, left integer, odue integer,
  odid integer, flags integer, data text);
"""


def add_notes(db, mid, did, notes):
    for n, fields in enumerate(notes, 1):
        flds = "\x1f".join(fields)
        db.execute("INSERT INTO notes VALUES (?, ?, ?, 0, 0, '', ?, ?, 0, 0, '')",
                   (n, f"g{n}", mid, flds, fields[0]))
        db.execute("INSERT INTO cards VALUES (?, ?, ?, 0, 0, 0, 0, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0, '')",
                   (n, n, did, n))


# A collection of the newest form keeps its note types, their fields and its
# decks in tables of their own.
NEWEST_TABLES = """
CREATE TABLE notetypes (id integer primary key, name text, mtime_secs integer,
  usn integer, config blob);
CREATE TABLE fields (ntid integer, ord integer, name text, config blob,
  primary key (ntid, ord));
CREATE TABLE decks (id integer primary key, name text, mtime_secs integer,
  usn integer, common blob, kind blob);
""" + NOTES_AND_CARDS


def create_legacy_col(db, models, decks):
    """The tables of an older-form collection, whose col row holds the note
    types and decks as JSON."""
    db.executescript("""
CREATE TABLE col (id integer primary key, crt integer, mod integer, scm integer,
  ver integer, dty integer, usn integer, ls integer, conf text, models text,
  decks text, dconf text, tags text);
""" + NOTES_AND_CARDS)
    db.execute("INSERT INTO col VALUES (1, 0, 0, 0, 11, 0, 0, 0, '{}', ?, ?, '{}', '{}')",
               (json.dumps(models), json.dumps(decks)))


def legacy_collection(models, decks, mid, did, notes):
    def build(db):
        create_legacy_col(db, models, decks)
        add_notes(db, mid, did, notes)
    return database_bytes(build)


def newest_collection(notetype, fields, deck, notes):
    def build(db):
        db.executescript(NEWEST_TABLES)
        db.execute("INSERT INTO notetypes VALUES (7, ?, 0, 0, x'')", (notetype,))
        for ord_, name in enumerate(fields):
            db.execute("INSERT INTO fields VALUES (7, ?, ?, x'')", (ord_, name))
        db.execute("INSERT INTO decks VALUES (1, 'Default', 0, 0, x'', x'')")
        db.execute("INSERT INTO decks VALUES (5, ?, 0, 0, x'', x'')", (deck,))
        add_notes(db, 7, 5, notes)
    return database_bytes(build)


def wal_collection(models, decks, notes_by_type, did):
    """An old-form collection as Anki keeps it now: in write-ahead-log mode
    (header bytes 18 and 19 are 2), read by others without its log."""
    def build(db):
        db.execute("PRAGMA journal_mode=WAL")
        create_legacy_col(db, models, decks)
        n = 0
        for mid, notes in notes_by_type:
            for fields in notes:
                n += 1
                db.execute("INSERT INTO notes VALUES (?, ?, ?, 0, 0, '', ?, ?, 0, 0, '')",
                           (n, f"g{n}", mid, "\x1f".join(fields), fields[0]))
                db.execute("INSERT INTO cards VALUES (?, ?, ?, 0, 0, 0, 0, 0, ?, 0, 0, 0, 0, 0,"
                           " 0, 0, 0, '')", (n, n, did, n))
    data = database_bytes(build)
    assert data[18:20] == b"\x02\x02"
    return data


def open_collection(folder, name):
    """A newest-form collection that Anki has open: its notes are still in the
    log beside it (name-wal), not yet in the database file."""
    path = os.path.join(folder, name)
    for stale in (path, path + "-wal", path + "-shm"):
        if os.path.exists(stale):
            os.remove(stale)
    with tempfile.TemporaryDirectory() as tmp:
        work = os.path.join(tmp, "collection")
        db = sqlite3.connect(work, isolation_level=None)
        db.execute("PRAGMA journal_mode=WAL")
        db.execute("PRAGMA wal_autocheckpoint=0")
        db.executescript(NEWEST_TABLES)
        db.execute("INSERT INTO notetypes VALUES (7, 'Basic', 0, 0, x'')")
        for ord_, field in enumerate(["English", "Russian", "Note"]):
            db.execute("INSERT INTO fields VALUES (7, ?, ?, x'')", (ord_, field))
        db.execute("INSERT INTO decks VALUES (3, 'Travel', 0, 0, x'', x'')")
        db.execute("PRAGMA wal_checkpoint(TRUNCATE)")  # the tables are in the file
        db.execute("BEGIN")
        add_notes(db, 7, 3, [["ticket", "билет", ""], ["train", "поезд", "<b>fast</b>"]])
        db.execute("COMMIT")
        # Copied while open: the notes are only in the log.
        for suffix in ("", "-wal"):
            with open(work + suffix, "rb") as f, open(path + suffix, "wb") as out:
                out.write(f.read())
        db.close()


def zstd(data):
    return subprocess.run(["zstd", "-q", "-19", "-c"], input=data, check=True,
                          stdout=subprocess.PIPE).stdout


def main():
    out = sys.argv[1]
    # Anki 2.1, collection.anki21: declared languages by field name, one deck.
    models = {"1500": {"name": "Basic (en-ru)", "flds": [
        {"name": "Russian", "ord": 1}, {"name": "English", "ord": 0}, {"name": "Note", "ord": 2}]}}
    decks = {"1": {"name": "Default"}, "42": {"name": "Home::Kitchen"}}
    kitchen = [["spoon", "ложка", ""], ["fork", "вилка", ""],
               ["knife", "нож", "<b>sharp</b>"], ["frying pan", "сковорода", ""],
               ["Kettle", "чайник", ""]]
    write_zip(os.path.join(out, "kitchen.apkg"), [
        ("collection.anki21", legacy_collection(models, decks, 1500, 42, kitchen)),
        ("media", b"{}")])

    # The newest form: collection.anki21b compressed with zstd, beside an old
    # collection.anki2 that only asks to update Anki. Fields named Front and
    # Back: the languages come from the letters.
    placeholder = legacy_collection({"1": {"name": "Basic", "flds": [
        {"name": "Front", "ord": 0}, {"name": "Back", "ord": 1}]}},
        {"1": {"name": "Default"}}, 1, 1, [["Please update to the latest Anki version", "x"]])
    garden = [["tree", "де́рево"], ["кот<br>кошка", "cat"], ["flower", "цветок, цветочек"],
              ["grass&nbsp;", "трава"], ["leaf", "лист&#1086;&#1082;"]]
    write_zip(os.path.join(out, "garden.apkg"), [
        ("collection.anki2", placeholder),
        ("collection.anki21b", zstd(newest_collection("Basic", ["Front", "Back"], "Garden", garden))),
        ("media", b"")])

    # Mnemosyne 2: cards.xml holds the facts as log entries of type 16, and
    # their cards (type 6) with the learning data Mnemosyne needs to take them.
    new_card = ('gr="-1" e="2.5" ac_rp="0" rt_rp="0" lps="0" ac_rp_l="0" rt_rp_l="0" '
                'l_rp="-1" n_rp="-1"')
    cards = ('<openSM2sync number_of_entries="8">'
             '<log type="10" o_id="t1"><name>weather</name></log>\n'
             '<log type="16" o_id="f1"><f>rain</f><b>дождь</b></log>\n'
             '<log type="16" o_id="f2"><f>snow</f><b>снег</b></log>\n'
             '<log type="16" o_id="f3"><f>wind</f><p_1>[wɪnd]</p_1><m_1>ветер</m_1>'
             '<n>a cold one</n></log>\n' +
             "".join(f'<log type="6" o_id="c{n}" card_t="{t}" fact="{f}" fact_v="{v}" '
                     f'tags="t1" {new_card}></log>\n'
                     for n, (t, f, v) in enumerate([("1", "f1", "1.1"), ("1", "f2", "1.1"),
                                                    ("3", "f3", "3.1"), ("3", "f3", "3.2")], 1)) +
             '</openSM2sync>\n')
    # A whole collection (.colpkg) in write-ahead-log mode: a nested deck, a
    # note type and its reversed copy, and the fields real decks have: "to"
    # infinitives, answers that are phrases before the word, clarifications in
    # brackets, media, stress marks written without ";", examples in blocks,
    # line breaks in the HTML source, and a sentence.
    wal_models = {
        "10": {"name": "Basic", "flds": [{"name": "Front", "ord": 0}, {"name": "Back", "ord": 1}]},
        "11": {"name": "Reversed", "flds": [{"name": "Russian", "ord": 0},
                                             {"name": "English", "ord": 1}]}}
    wal_decks = {"1": {"name": "Default"}, "77": {"name": "WORDS::rus-en"}}
    basic = [["to see", "видеть"],
             ["So", "Таким образом, поэтому, так"],
             ["Study", "Учиться (в университете)"],
             ["well (see #114)", "хорошо"],
             ["house[sound:house.mp3]", "дом<img src=\"house.jpg\">"],
             ["milk", "молоко&#x301"],
             ["window", "<div>окно</div><div>Открой окно, пожалуйста.</div>"],
             ["door", "дверь<div>Закрой\nдверь.</div>"],
             ["Frankly, this app doesn't help at all",
              "Честно говоря, это приложение совсем не помогает"]]
    reversed_ = [["видеть", "to see"], ["кошка", "cat"]]
    write_zip(os.path.join(out, "words.colpkg"), [
        ("collection.anki2", wal_collection(wal_models, wal_decks,
                                            [(10, basic), (11, reversed_)], 77)),
        ("media", b"{}")])
    open_collection(out, "travel.anki2")

    write_zip(os.path.join(out, "weather.cards"), [
        ("cards.xml", cards.encode()),
        ("METADATA", "card_set_name:Weather\nauthor_name:wordstrip\n".encode())])


if __name__ == "__main__":
    main()
