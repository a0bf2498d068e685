#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The wordstrip authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes samples/peer-mnemosyne.cards and samples/peer-mnemosyne.txt with
Mnemosyne's own library (Debian package mnemosyne; run with the system python).

Usage: HOME=$(mktemp -d) /usr/bin/python3 make_peer_mnemosyne.py OUT_FOLDER DATA_FOLDER
"""
import os
import sys

from mnemosyne.script import Mnemosyne, ScriptMainWidget

out = os.path.abspath(sys.argv[1])
data = os.path.abspath(sys.argv[2])


# The ".cards" export asks for the set's name and author in a dialog.
def metadata(self, metadata=None, read_only=False):
    return {"card_set_name": "Clothes", "author_name": "wordstrip", "author_email": "",
            "tags": "", "notes": "", "date": "", "revision": "1"}


ScriptMainWidget.show_export_metadata_dialog = metadata
m = Mnemosyne(data)
c = m.controller()
front_back = m.card_type_with_id("1")
both_ways = m.card_type_with_id("2")
vocabulary = m.card_type_with_id("3")
c.create_new_cards({"f": "shirt", "b": "рубашка"}, front_back, -1, ["clothes"])
c.create_new_cards({"f": "coat", "b": "пальто"}, both_ways, -1, ["clothes"])
c.create_new_cards({"f": "hat", "b": "<b>шапка</b>, шляпа"}, front_back, -1, ["clothes"])
c.create_new_cards({"f": "boot", "p_1": "[buːt]", "m_1": "ботинок", "n": "one of a pair"},
                   vocabulary, -1, ["clothes"])
c.create_new_cards({"f": "sock", "b": "носо\u0301к"}, front_back, -1, ["clothes"])
m.database().save()
for name, kind in (("peer-mnemosyne.cards", "Mnemosyne2Cards"), ("peer-mnemosyne.txt", "Tsv")):
    for f in m.component_manager.all("file_format"):
        if type(f).__name__ == kind:
            f.do_export(os.path.join(out, name))
m.finalise()
